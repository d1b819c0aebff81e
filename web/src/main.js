// The page's main window: its controls, its menu and its clock, over the engine.
/* global SONICLE2_COULD_NOT_START */
import { Chart, ControlState, EnableRule, Picture, Readout, StartCheck, loadEngine } from './engine.js';
import { MotionOption, Text } from 'sonicle2:enums';
import parts from 'sonicle2:parts';
import { setUpMenus } from './menus.js';
import { ask, tell } from './messages.js';
import { clientPicture, download } from './picture.js';
import { keepWindowScaled } from './scaling.js';
import { PageSound, soundNode } from './sound.js';
import { hideReadingsOnTapElsewhere, showChartReadings } from './readings.js';
import { followTouchDrag, stepOnTrackPress } from './sliders.js';
import { HelpWindows } from './help.js';
import { setUpFrequencyGraph } from './frequency_graph.js';
import { WorksheetPrint } from './worksheet.js';
import { PageSetups } from './setups.js';

async function wasmBytes() {
  // The single-file page carries the module in itself; the served page fetches it beside itself.
  const inline = globalThis.sonicle2Wasm;
  if (typeof inline === 'string') return Uint8Array.from(atob(inline), (c) => c.charCodeAt(0));
  const response = await fetch(new URL('sonicle2.wasm', document.baseURI));
  if (!response.ok) throw new Error(`sonicle2.wasm: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

class MainWindow {
  constructor(engine, sound) {
    this.engine = engine;
    this.sound = sound;
    this.timer = null;
    // After Exit nothing acts but "Start again": no key, no frame, no sound.
    this.exited = false;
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
    this.machReadout = $('machReadout');
    this.canvases = [$('wykres1'), $('wykres2'), $('wykres3')];
    this.contexts = this.canvases.map((c) => c.getContext('2d', { alpha: false }));

    this.stepItem = $('stepAction');
    this.saveRunDataItem = $('saveRunDataAction');
    engine.setLanguage(navigator.language);
    // The parts whose enabled state the session decides, each with its rule.
    this.ruledParts = [...parts.controls, ...parts.menu]
      .filter(({ rule }) => rule !== EnableRule.Always && rule !== EnableRule.ByFrontEnd)
      .map(({ name, rule }) => ({ element: $(name), rule }));
    this.nameParts(engine.accessibleTexts());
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
    for (const slider of [this.sourceVelocitySlider, this.receiverVelocitySlider, this.frequencySlider]) {
      stepOnTrackPress(slider);
      followTouchDrag(slider);
    }
    this.startItem.addEventListener('click', () => this.startRun());
    this.pauseItem.addEventListener('click', () => this.pause());
    this.resumeItem.addEventListener('click', () => this.resume());
    this.exitItem.addEventListener('click', () => this.exit());
    this.stepItem.addEventListener('click', () => this.step());
    for (const choice of document.querySelectorAll('[data-divisor]'))
      choice.addEventListener('click', () => this.setSpeed(Number(choice.dataset.divisor)));
    this.saveRunDataItem.addEventListener('click', () => this.saveRunData());
    this.soundItems = ['emittedToneAction', 'receivedToneAction', 'pulseClicksAction'].map($);
    for (const item of this.soundItems)
      item.addEventListener('click', () => {
        item.setAttribute('aria-checked', String(item.getAttribute('aria-checked') !== 'true'));
        this.chooseSounds();
      });
    $('savePictureAction').addEventListener('click', () => this.savePicture());
    const supersonic = $('supersonicAction');
    supersonic.addEventListener('click', () => {
      const on = supersonic.getAttribute('aria-checked') !== 'true';
      supersonic.setAttribute('aria-checked', String(on));
      this.setSupersonic(on);
    });
    this.worksheet = new WorksheetPrint(engine, this.canvases, [$('Label6').textContent, $('Label7').textContent]);
    $('saveWorksheetAction').addEventListener('click', () => this.saveWorksheet());
    setUpMenus($('MainMenu1'));
    // F8 waits while a modal window (a question, Help) is open, as the desktop's shortcut does.
    document.addEventListener('keydown', (event) => {
      if (event.key === 'F8' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
        if (document.querySelector('dialog[open]')) return;
        event.preventDefault();
        this.step();
      }
    });
    showChartReadings(engine, this.canvases[Picture.Emitted], Chart.Emitted);
    showChartReadings(engine, this.canvases[Picture.Received], Chart.Received);
    hideReadingsOnTapElsewhere([this.canvases[Picture.Emitted], this.canvases[Picture.Received]]);
    this.applyControlState();
  }

  // Names and descriptions for a screen reader, from the table the desktop window uses too.
  nameParts(texts) {
    this.accessibleNames = new Map();
    for (const { objectName, name, description } of texts) {
      this.accessibleNames.set(objectName, name);
      const element = document.getElementById(objectName);
      if (!element) continue;
      element.setAttribute('aria-label', name);
      element.setAttribute('aria-description', description);
    }
  }

  // The audio opens on the first choice of a sound: the user's click lets it play.
  async chooseSounds() {
    const [emitted, received, clicks] = this.soundItems.map((item) => item.getAttribute('aria-checked') === 'true');
    if ((emitted || received || clicks) && !(await this.sound.open())) {
      for (const item of this.soundItems) {
        item.setAttribute('aria-checked', 'false');
        item.disabled = true;
        item.title = this.engine.text(Text.NoSoundInBrowser);
      }
      return;
    }
    this.sound.choose(emitted, received, clicks);
  }

  // One frame by hand, while paused or after an end; it sounds for one frame.
  step() {
    if (this.exited || !this.engine.enables(EnableRule.CanStep)) return;
    const frame = this.engine.step(Number(this.frequencySlider.value));
    this.drawPictures(frame);
    this.sound.tick(this.engine.lastTickSound());
    this.sound.stop();
    if (frame.runEnded) this.applyControlState();
  }

  // Only the time between frames changes: every frame and arrival stays the same.
  setSpeed(divisor) {
    for (const choice of document.querySelectorAll('[data-divisor]'))
      choice.setAttribute('aria-checked', String(Number(choice.dataset.divisor) === divisor));
    this.engine.setSpeed(divisor);
    if (this.timer !== null) {
      this.stopClock();
      this.startClock();
    }
  }

  saveRunData() {
    if (!this.engine.hasRunData) return;
    const csv = this.engine.runDataCsv();
    download(new Blob([csv], { type: 'text/csv' }), this.engine.runDataFileName());
  }

  async savePicture() {
    const png = await clientPicture(document.getElementById('client'));
    if (png) download(png, 'sonicle2.png');
    else await tell('saveFailedBox', this.engine.text(Text.PictureNotMade), this.engine.text(Text.SavePictureTitle));
  }

  // The print dialog on the run's worksheet: its "Save as PDF" is the download.
  saveWorksheet() {
    if (!this.engine.hasRunData) return;
    this.worksheet.prepare();
    window.print();
  }

  selectedOption() {
    const checked = this.optionGroup.querySelector('input:checked');
    return checked ? Number(checked.value) : MotionOption.ApproachingAndReceding;
  }

  selectOption(option) {
    this.optionGroup.querySelector(`input[value="${option}"]`).checked = true;
  }

  // The message boxes are modal, and the frames go on behind them.
  async startRun() {
    if (this.exited || !this.engine.enables(EnableRule.CanStart)) return;
    let option = this.selectedOption();
    switch (this.engine.checkStart(option)) {
      case StartCheck.RefuseEqualVelocities:
        await tell('errorBox', this.engine.text(Text.EqualVelocities));
        return;
      case StartCheck.AskOppositeSigns:
        if (!(await ask('questionBox', this.engine.text(Text.OppositeSigns)))) return;
        option = this.engine.optionAfterYes;
        this.selectOption(option);
        break;
      default:
        break;
    }
    // The frames may have gone on behind the question; Start must still be open.
    if (this.exited || !this.engine.enables(EnableRule.CanStart)) return;
    this.engine.start(Number(this.frequencySlider.value), option);
    document.getElementById('chartReading').hidden = true;
    this.drawPictures();
    this.applyControlState();
  }

  pause() {
    if (this.exited || !this.engine.enables(EnableRule.CanPauseOrResume)) return;
    this.engine.pause();
    this.applyControlState();
  }

  resume() {
    if (this.exited || !this.engine.enables(EnableRule.CanPauseOrResume)) return;
    this.engine.resume();
    this.applyControlState();
  }

  // A page cannot close itself: the program stops and says so, with a way to start again.
  exit() {
    this.exited = true;
    this.stopClock();
    this.sound.stop();
    document.getElementById('stage').hidden = true;
    document.getElementById('chartReading').hidden = true;
    for (const dialog of document.querySelectorAll('dialog[open]')) dialog.close();
    const ended = document.getElementById('ended');
    ended.hidden = false;
    document.getElementById('startAgain').focus();
  }

  tick() {
    const frame = this.engine.tick(Number(this.frequencySlider.value));
    this.drawPictures(frame);
    this.sound.tick(this.engine.lastTickSound());
    // The run's first pulse makes its data worth saving.
    if (frame.runEnded || this.saveRunDataItem.disabled === this.engine.enables(EnableRule.HasRunData))
      this.applyControlState();
  }

  // The scene after every frame, a chart only when the frame changed it (all three when no frame
  // is given).
  drawPictures(frame = null) {
    const draw = (which) => this.contexts[which].putImageData(this.engine.pictureImage(which), 0, 0);
    draw(Picture.Scene);
    if (!frame || frame.emittedChanged) draw(Picture.Emitted);
    if (!frame || frame.receivedChanged) draw(Picture.Received);
    // The graph follows every change of the run: Start, each frame and Step.
    this.frequencyGraph?.follow();
  }

  showReadouts() {
    // A readout's name carries its value.
    const show = (readout, text) => {
      if (readout.textContent === text) return;
      readout.textContent = text;
      readout.setAttribute('aria-label', `${this.accessibleNames.get(readout.id)}: ${text}`);
    };
    show(this.sourceVelocityReadout, this.engine.readout(Readout.SourceVelocity));
    show(this.receiverVelocityReadout, this.engine.readout(Readout.ReceiverVelocity));
    show(this.frequencyReadout, this.engine.readout(Readout.Frequency, Number(this.frequencySlider.value)));
    show(this.machReadout, this.engine.readout(Readout.Mach));
  }

  // The sliders take the session's range; one beyond the narrower range comes to its end, as
  // a move of it would.
  setSupersonic(on) {
    this.engine.setSupersonic(on);
    const [min, max] = this.engine.velocityRange;
    for (const [slider, set] of [
      [this.sourceVelocitySlider, (p) => this.engine.setSourceVelocity(p)],
      [this.receiverVelocitySlider, (p) => this.engine.setReceiverVelocity(p)],
    ]) {
      const before = slider.value;
      slider.min = String(min);
      slider.max = String(max);
      if (slider.value !== before) set(Number(slider.value));
    }
    this.showReadouts();
  }

  // Every part whose rule the session decides follows it.
  applyControlState() {
    for (const { element, rule } of this.ruledParts) element.disabled = !this.engine.enables(rule);
    const ticking = this.engine.isTicking;
    // Nothing sounds while no frame is drawn: the tones fade out when the frames stop.
    if (this.timer !== null && !ticking) this.sound.stop();
    if (ticking) this.startClock();
    else this.stopClock();
  }

  startClock() {
    if (this.timer === null && !this.exited) this.timer = setInterval(() => this.tick(), this.engine.frameInterval);
  }

  stopClock() {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}

async function main() {
  const bytes = await wasmBytes();
  const engine = await loadEngine(bytes);
  const window_ = new MainWindow(engine, new PageSound(bytes));
  keepWindowScaled(document.getElementById('stage'), document.getElementById('Form1'));
  document.getElementById('startAgain').addEventListener('click', () => location.reload());
  const help = new HelpWindows(engine);
  setUpFrequencyGraph(engine, window_);
  document.getElementById('Opisprogramu1').addEventListener('click', () => help.showContents());
  document.getElementById('Oprogramie1').addEventListener('click', () => help.showAbout());
  // For the tests and for anyone curious at the console.
  const setups = new PageSetups(engine, window_);
  window_.worksheet.chosenLesson = () => setups.chosenLesson ?? '';
  globalThis.sonicle2 = { engine, mainWindow: window_, setups, ControlState, Picture, soundNode, wasmBytes: bytes };
  // A link's set-up: the controls are set before the page says it is ready; a refusal's box
  // waits for its answer on its own.
  setups.openFromAddress();
  document.documentElement.dataset.ready = 'true';
  // Served over http(s), the page keeps working offline; a file:// page needs nothing more.
  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

main().catch((error) => {
  document.body.textContent = `${SONICLE2_COULD_NOT_START}${error.message}`;
  throw error;
});
