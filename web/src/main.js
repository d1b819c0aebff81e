// The page's main window: its controls, its menu and its clock, over the engine.
import {
  ControlState,
  Picture,
  StartCheck,
  canPauseOrResume,
  canStart,
  isTicking,
  loadEngine,
  settingsUnlocked,
} from './engine.js';
import { decimalSeparatorOf } from './locale.js';
import { ask, tell } from './messages.js';
import { HelpWindows, wireHelpMenu } from './help.js';

const kFrameInterval = 20; // ms between frames, as on the desktop

async function wasmBytes() {
  // The single-file page carries the module in itself; the served page fetches it beside itself.
  const inline = globalThis.sonicle2Wasm;
  if (typeof inline === 'string') return Uint8Array.from(atob(inline), (c) => c.charCodeAt(0));
  const response = await fetch(new URL('sonicle2.wasm', document.baseURI));
  if (!response.ok) throw new Error(`sonicle2.wasm: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

class MainWindow {
  constructor(engine) {
    this.engine = engine;
    this.timer = null;
    const $ = (id) => document.getElementById(id);
    this.startItem = $('Start1');
    this.pauseItem = $('Pauza1');
    this.resumeItem = $('Kontynuacja1');
    this.exitItem = $('Koniec1');
    this.optionGroup = $('Opcje1');
    this.sourceVelocitySlider = $('suwakv1');
    this.receiverVelocitySlider = $('suwakv2');
    this.frequencySlider = $('suwakf');
    this.sourceVelocityReadout = $('Label2');
    this.receiverVelocityReadout = $('Label4');
    this.frequencyReadout = $('Label9');
    this.canvases = [$('wykres1'), $('wykres2'), $('wykres3')];
    this.contexts = this.canvases.map((c) => c.getContext('2d', { alpha: false }));

    engine.setDecimalSeparator(decimalSeparatorOf(navigator.language));
    this.showReadouts();
    this.drawPictures();

    this.sourceVelocitySlider.addEventListener('input', () => {
      engine.setSourceVelocity(Number(this.sourceVelocitySlider.value));
      this.showReadouts();
    });
    this.receiverVelocitySlider.addEventListener('input', () => {
      engine.setReceiverVelocity(Number(this.receiverVelocitySlider.value));
      this.showReadouts();
    });
    this.frequencySlider.addEventListener('input', () => this.showReadouts());
    this.startItem.addEventListener('click', () => this.startRun());
    this.pauseItem.addEventListener('click', () => this.pause());
    this.resumeItem.addEventListener('click', () => this.resume());
    this.exitItem.addEventListener('click', () => this.exit());
    this.applyControlState();
  }

  selectedOption() {
    const checked = this.optionGroup.querySelector('input:checked');
    return checked ? Number(checked.value) : 2;
  }

  selectOption(option) {
    this.optionGroup.querySelector(`input[value="${option}"]`).checked = true;
  }

  // The message boxes are modal, and the frames go on behind them.
  async startRun() {
    if (!canStart(this.engine.controlState)) return;
    let option = this.selectedOption();
    switch (this.engine.checkStart(option)) {
      case StartCheck.RefuseEqualVelocities:
        await tell('errorBox', this.engine.message(0));
        return;
      case StartCheck.AskOppositeSigns:
        if (!(await ask('questionBox', this.engine.message(1)))) return;
        option = 2;
        this.selectOption(option);
        break;
      default:
        break;
    }
    // The frames may have gone on behind the question; Start must still be open.
    if (!canStart(this.engine.controlState)) return;
    this.engine.start(Number(this.frequencySlider.value), option);
    this.drawPictures();
    this.applyControlState();
  }

  pause() {
    if (!canPauseOrResume(this.engine.controlState)) return;
    this.engine.pause();
    this.applyControlState();
  }

  resume() {
    if (!canPauseOrResume(this.engine.controlState)) return;
    this.engine.resume();
    this.applyControlState();
  }

  // A page cannot close itself: the program stops and says so, with a way to start again.
  exit() {
    this.stopClock();
    document.getElementById('Form1').hidden = true;
    for (const dialog of document.querySelectorAll('dialog[open]')) dialog.close();
    const ended = document.getElementById('ended');
    ended.hidden = false;
    document.getElementById('startAgain').focus();
  }

  tick() {
    const ended = this.engine.tick();
    this.drawPictures();
    if (ended) this.applyControlState();
  }

  drawPictures() {
    this.contexts.forEach((context, which) => {
      const { width, height } = this.engine.pictureSize(which);
      context.putImageData(new ImageData(this.engine.pictureRgba(which), width, height), 0, 0);
    });
  }

  showReadouts() {
    const show = (readout, text, name) => {
      if (readout.textContent === text) return;
      readout.textContent = text;
      readout.setAttribute('aria-label', `${name}: ${text}`);
    };
    show(this.sourceVelocityReadout, this.engine.readout(0), 'Source velocity');
    show(this.receiverVelocityReadout, this.engine.readout(1), 'Receiver velocity');
    show(this.frequencyReadout, this.engine.readout(2, Number(this.frequencySlider.value)), 'Frequency');
  }

  applyControlState() {
    const state = this.engine.controlState;
    this.startItem.disabled = !canStart(state);
    this.pauseItem.disabled = !canPauseOrResume(state);
    this.resumeItem.disabled = !canPauseOrResume(state);
    const unlocked = settingsUnlocked(state);
    this.optionGroup.disabled = !unlocked;
    for (const slider of [this.sourceVelocitySlider, this.receiverVelocitySlider, this.frequencySlider])
      slider.disabled = !unlocked;
    if (isTicking(state)) this.startClock();
    else this.stopClock();
  }

  startClock() {
    if (this.timer === null) this.timer = setInterval(() => this.tick(), kFrameInterval);
  }

  stopClock() {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}

async function main() {
  const engine = await loadEngine(await wasmBytes());
  const window_ = new MainWindow(engine);
  document.getElementById('startAgain').addEventListener('click', () => location.reload());
  const help = new HelpWindows(engine);
  wireHelpMenu(document.getElementById('Pomoc1'), document.querySelector('#Pomoc1 + .menu'), {
    Opisprogramu1: () => help.showContents(),
    Oprogramie1: () => help.showAbout(),
  });
  // For the tests and for anyone curious at the console.
  globalThis.sonicle2 = { engine, mainWindow: window_, ControlState, Picture };
  document.documentElement.dataset.ready = 'true';
  // Served over http(s), the page keeps working offline; a file:// page needs nothing more.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

main().catch((error) => {
  document.body.textContent = `Doppler effect could not start: ${error.message}`;
  throw error;
});
