// Set-ups on the page: the one after '#' in the page's address, read when the page opens and
// whenever the address changes; Tools > Copy link to this set-up; and Tools > Lessons with the
// lesson's panel. The module reads and writes the strings (setup_exports.cpp), the same code as
// the desktop's; here they are applied to the controls as a hand would set them.
import { EnableRule } from './engine.js';
import { Text } from 'sonicle2:enums';
import { tell } from './messages.js';

const encoder = new TextEncoder();

// Writes a text into the module's input buffer.
function putInput(engine, text) {
  const bytes = encoder.encode(text);
  const at = engine.x.sonicle2_input_buffer(bytes.length);
  new Uint8Array(engine.x.memory.buffer, at, bytes.length).set(bytes);
}

// A set-up string or a link with one: { setup } or { refusal }.
export function readSetup(engine, text) {
  putInput(engine, text);
  return JSON.parse(engine.textAt(engine.x.sonicle2_read_setup()));
}

// The lesson's panel: its question and what the formula predicts, beside the main window; it
// stays open while the run goes on, until its close button or Escape.
class LessonPanel {
  constructor(engine) {
    this.element = document.createElement('div');
    Object.assign(this.element, { id: 'lessonPanel', className: 'small-window lesson-panel', hidden: true, tabIndex: -1 });
    this.element.setAttribute('role', 'dialog');
    this.element.setAttribute('aria-modal', 'false');
    this.element.setAttribute('aria-labelledby', 'lessonTitle');
    this.element.innerHTML =
      '<div class="title"><span id="lessonTitle"></span><button type="button" class="close">✕</button></div>' +
      '<p id="lessonText"></p>';
    const close = this.element.querySelector('.close');
    close.setAttribute('aria-label', engine.text(Text.Close));
    close.addEventListener('click', () => this.close());
    this.element.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      this.close();
    });
    document.body.append(this.element);
  }

  show(title, text) {
    this.element.querySelector('#lessonTitle').textContent = title;
    this.element.querySelector('#lessonText').textContent = text;
    this.element.hidden = false;
  }

  close() {
    this.element.hidden = true;
  }
}

export class PageSetups {
  constructor(engine, mainWindow) {
    this.engine = engine;
    this.mainWindow = mainWindow;
    this.panel = new LessonPanel(engine);
    this.lessons = JSON.parse(engine.textAt(engine.x.sonicle2_lessons()));
    this.lessons.forEach((lesson, index) =>
      document.getElementById(lesson.name).addEventListener('click', () => this.chooseLesson(lesson, index)),
    );
    document.getElementById('copyLinkAction').addEventListener('click', () => this.copyLink());
    window.addEventListener('hashchange', () => this.openFromAddress());
  }

  // What the controls and the tools are set to now.
  current() {
    const w = this.mainWindow;
    const checked = (id) => document.getElementById(id).getAttribute('aria-checked') === 'true';
    const speed = document.querySelector('[data-divisor][aria-checked="true"]');
    return {
      option: w.selectedOption(),
      source: Number(w.sourceVelocitySlider.value),
      receiver: Number(w.receiverVelocitySlider.value),
      frequency: Number(w.frequencySlider.value),
      speed: speed ? Number(speed.dataset.divisor) : 1,
      emittedTone: checked('emittedToneAction'),
      receivedTone: checked('receivedToneAction'),
      pulseClicks: checked('pulseClicksAction'),
      graph: Boolean(w.frequencyGraph?.isOpen),
      supersonic: checked('supersonicAction'),
    };
  }

  // The page's own address with the current set-up after its '#'.
  link() {
    const s = this.current();
    putInput(this.engine, location.href);
    const sounds = (s.emittedTone ? 1 : 0) | (s.receivedTone ? 2 : 0) | (s.pulseClicks ? 4 : 0);
    const x = this.engine.x;
    return this.engine.textAt(
      x.sonicle2_setup_link(s.option, s.source, s.receiver, s.frequency, s.speed, sounds, s.graph ? 1 : 0, s.supersonic ? 1 : 0),
    );
  }

  async copyLink() {
    const link = this.link();
    try {
      await navigator.clipboard.writeText(link);
    } catch {
      // Where the clipboard's interface is refused, the older way still copies a selection.
      const field = document.createElement('textarea');
      field.value = link;
      document.body.append(field);
      field.select();
      document.execCommand('copy');
      field.remove();
    }
  }

  // The set-up after the address's '#', if there is one.
  async openFromAddress() {
    if (location.hash.length <= 1) return;
    await this.open(location.href);
  }

  // Reads a set-up and applies it; a refusal is shown and changes nothing. True when applied.
  async open(text) {
    const reading = readSetup(this.engine, text);
    if (reading.refusal !== undefined) {
      const message = this.engine.text(Text.SetupRefused).replace('{why}', reading.refusal);
      await tell('setupBox', message, this.engine.text(Text.SetupTitle));
      return false;
    }
    return this.apply(reading.setup);
  }

  // Sets the controls as a hand would: a slider already where the set-up puts it does not move.
  // While a run is in progress the settings are locked, and the set-up waits for the user to
  // open it again.
  async apply(setup) {
    const w = this.mainWindow;
    if (w.exited) return false;
    // The language, for this visit only: the menu's own choice stays remembered.
    if (setup.language) this.languages?.show(this.languages.codes.indexOf(setup.language));
    if (!this.engine.enables(EnableRule.SettingsUnlocked)) {
      await tell('setupBox', this.engine.text(Text.SetupDuringRun), this.engine.text(Text.SetupTitle));
      return false;
    }
    w.selectOption(setup.option);
    // The mode first: it sets the velocity sliders' range.
    const supersonic = document.getElementById('supersonicAction');
    if ((supersonic.getAttribute('aria-checked') === 'true') !== Boolean(setup.supersonic)) {
      supersonic.setAttribute('aria-checked', String(Boolean(setup.supersonic)));
      w.setSupersonic(Boolean(setup.supersonic));
    }
    const move = (slider, value) => {
      if (Number(slider.value) === value) return;
      slider.value = String(value);
      slider.dispatchEvent(new Event('input', { bubbles: true }));
      slider.dispatchEvent(new Event('change', { bubbles: true }));
    };
    move(w.sourceVelocitySlider, setup.source);
    move(w.receiverVelocitySlider, setup.receiver);
    move(w.frequencySlider, setup.frequency);
    w.setSpeed(setup.speed);
    const wanted = [setup.emittedTone, setup.receivedTone, setup.pulseClicks].map(Boolean);
    const items = ['emittedToneAction', 'receivedToneAction', 'pulseClicksAction'].map((id) => document.getElementById(id));
    if (items.some((item, i) => (item.getAttribute('aria-checked') === 'true') !== wanted[i])) {
      items.forEach((item, i) => item.setAttribute('aria-checked', String(wanted[i])));
      await w.chooseSounds();
      // Opened from an address, the audio may wait for the user's first touch of the page.
      const resume = () => w.sound.context?.resume();
      document.addEventListener('pointerdown', resume, { once: true });
      document.addEventListener('keydown', resume, { once: true });
    }
    if (setup.graph) w.frequencyGraph?.show();
    else w.frequencyGraph?.close();
    if (setup.start) await w.startRun();
    return true;
  }

  async chooseLesson(lesson, index) {
    if (!(await this.open(lesson.setup))) return;
    this.chosenLesson = lesson.name;
    this.showLesson(index);
  }

  // The panel's title and text in the current language.
  showLesson(index) {
    this.shownLesson = index;
    const { title } = JSON.parse(this.engine.textAt(this.engine.x.sonicle2_lessons()))[index];
    this.panel.show(title, this.engine.textAt(this.engine.x.sonicle2_lesson_text(index)));
  }

  // After a change of language: an open lesson's panel speaks the new one.
  showTextsInLanguage() {
    this.panel.element.querySelector('.close').setAttribute('aria-label', this.engine.text(Text.Close));
    if (!this.panel.element.hidden && this.shownLesson !== undefined) this.showLesson(this.shownLesson);
  }
}
