// The simulation behind the page: the WebAssembly module built from the same C++ core and
// renderer as the desktop program, and a thin wrapper that speaks JavaScript to it.

import { ControlState, EnableRule, FrameBit, PageChart, PagePicture, PageReadout, StartCheck } from 'sonicle2:enums';
import { decimalSeparatorOf, latinDigitsFormat } from './locale.js';

// The module's numbering, read from the C++ headers when the page is built.
export { ControlState, EnableRule, StartCheck };
export const Chart = PageChart;
export const Readout = PageReadout;
export const Picture = PagePicture;

// A frame's bits from the module: whether the run ended, which charts changed.
const frameOf = (bits) => ({
  runEnded: (bits & FrameBit.RunEnded) !== 0,
  emittedChanged: (bits & FrameBit.EmittedChanged) !== 0,
  receivedChanged: (bits & FrameBit.ReceivedChanged) !== 0,
});

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Instantiates the module from its bytes. Of its imports the page answers two: the number
// formatter of the user's language (sonicle2_format_fixed) and the width of a text on the
// frequency graph's canvas (sonicle2_measure_text, through engine.measureText, set by the graph);
// the others are never called by what the page uses (no exit, no growth callback that matters),
// so they are answered by functions that do nothing.
export async function loadEngine(wasmBytes) {
  const module = await WebAssembly.compile(wasmBytes);
  const imports = {};
  let engine = null;
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') throw new Error(`the module imports a ${kind} ${from}.${name}`);
    imports[from] ??= {};
    imports[from][name] = () => 0;
  }
  imports.env.sonicle2_format_fixed = (value, decimals, at, capacity) => engine.writeFixed(value, decimals, at, capacity);
  imports.env.sonicle2_measure_text = (at, length, bold) =>
    engine.measureText(decoder.decode(new Uint8Array(engine.x.memory.buffer, at, length)), bold !== 0);
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize?.();
  engine = new Engine(instance.exports);
  return engine;
}

export class Engine {
  constructor(exports) {
    this.x = exports;
    this.session = exports.sonicle2_session_new();
    // The width of a text in the graph's numbers' font, or its titles' when bold.
    this.measureText = () => 0;
    this.setLanguage('en');
  }

  // The user's language: the readouts' decimal separator and how the chart readings write numbers.
  setLanguage(language) {
    this.setDecimalSeparator(decimalSeparatorOf(language));
    this.fixedFormats = [0, 1, 2, 3].map((digits) =>
      latinDigitsFormat(language, { minimumFractionDigits: digits, maximumFractionDigits: digits }),
    );
  }
  // The module's number formatter: writes the value with that many decimals as UTF-8 at an
  // address of its memory, at most capacity bytes, and says how many.
  writeFixed(value, decimals, at, capacity) {
    const format = this.fixedFormats[decimals] ?? latinDigitsFormat('en', { maximumFractionDigits: decimals });
    const { written } = encoder.encodeInto(format(value), new Uint8Array(this.x.memory.buffer, at, capacity));
    return written;
  }

  setSourceVelocity(position) {
    this.x.sonicle2_set_source_velocity(this.session, position);
  }
  setReceiverVelocity(position) {
    this.x.sonicle2_set_receiver_velocity(this.session, position);
  }
  // Tools > "Faster than sound"; the velocity sliders' range follows it.
  setSupersonic(on) {
    this.x.sonicle2_set_supersonic(this.session, on ? 1 : 0);
  }
  get velocityRange() {
    return [this.x.sonicle2_velocity_range(this.session, 0), this.x.sonicle2_velocity_range(this.session, 1)];
  }
  checkStart(option) {
    return this.x.sonicle2_check_start(this.session, option);
  }
  start(frequencyPosition, option) {
    this.x.sonicle2_start(this.session, frequencyPosition, option);
  }
  // The option a run starts with after a Yes to Start's question.
  get optionAfterYes() {
    return this.x.sonicle2_option_after_yes();
  }
  pause() {
    this.x.sonicle2_pause(this.session);
  }
  resume() {
    this.x.sonicle2_resume(this.session);
  }
  // One frame, measured with the frequency slider where it stands: whether the run ended in it,
  // and which charts changed (the scene changes with every frame).
  tick(frequencyPosition) {
    return frameOf(this.x.sonicle2_tick(this.session, frequencyPosition));
  }
  // One frame by hand while paused or after an end, as tick(); null (nothing done) elsewhere.
  step(frequencyPosition) {
    const bits = this.x.sonicle2_step(this.session, frequencyPosition);
    return (bits & FrameBit.Drawn) === 0 ? null : frameOf(bits);
  }
  // What the last frame sounds: [emittedHz, has received, receivedHz, emitted click, received click,
  // has before-pass tone, beforePassHz, has after-pass tone, afterPassHz, boom].
  lastTickSound() {
    return Array.from(new Float64Array(this.x.memory.buffer, this.x.sonicle2_last_tick_sound(this.session), 10));
  }
  get hasRunData() {
    return this.x.sonicle2_has_run_data(this.session) !== 0;
  }
  runDataCsv() {
    return this.textAt(this.x.sonicle2_run_data(this.session, 0));
  }
  runDataFileName() {
    return this.textAt(this.x.sonicle2_run_data(this.session, 1));
  }
  // What the mark at a row of a chart (a Chart) says of its pulse, or null.
  chartReading(chart, row) {
    const text = this.textAt(this.x.sonicle2_chart_reading(this.session, chart, row));
    return text === '' ? null : text;
  }
  // The main window's accessible texts: [{ objectName, name, description }].
  accessibleTexts() {
    const texts = [];
    for (let i = 0; ; i++) {
      const objectName = this.x.sonicle2_accessible_text(i, 0);
      if (objectName === 0) return texts;
      texts.push({
        objectName: this.textAt(objectName),
        name: this.textAt(this.x.sonicle2_accessible_text(i, 1)),
        description: this.textAt(this.x.sonicle2_accessible_text(i, 2)),
      });
    }
  }
  get controlState() {
    return this.x.sonicle2_control_state(this.session);
  }
  // Whether the parts with an EnableRule are enabled now.
  enables(rule) {
    return this.x.sonicle2_enables(this.session, rule) !== 0;
  }
  get isTicking() {
    return this.x.sonicle2_is_ticking(this.session) !== 0;
  }
  // 1, 2 or 4: the time between frames, in ms, it gives.
  setSpeed(divisor) {
    return this.x.sonicle2_set_speed(this.session, divisor);
  }
  get frameInterval() {
    return this.x.sonicle2_frame_interval(this.session);
  }

  pictureSize(which) {
    return {
      width: this.x.sonicle2_picture_width(this.session, which),
      height: this.x.sonicle2_picture_height(this.session, which),
    };
  }
  // The picture as the canvas takes it, straight from the module's memory: good until the next
  // call into the module.
  pictureImage(which) {
    const { width, height } = this.pictureSize(which);
    const at = this.x.sonicle2_picture_rgba(this.session, which);
    return new ImageData(new Uint8ClampedArray(this.x.memory.buffer, at, width * height * 4), width, height);
  }

  setDecimalSeparator(separator) {
    const bytes = encoder.encode(separator).slice(0, 15);
    const at = this.x.sonicle2_separator_buffer(this.session);
    const buffer = new Uint8Array(this.x.memory.buffer, at, 16);
    buffer.fill(0);
    buffer.set(bytes);
  }
  // A text of the window, by the C++ numbering of Text.
  text(which) {
    return this.textAt(this.x.sonicle2_text(which));
  }
  // A Readout's text; the frequency's at the position given.
  readout(which, frequencyPosition = 0) {
    return this.textAt(this.x.sonicle2_readout(this.session, which, frequencyPosition));
  }
  // The window's tables (present/window_parts.h) with their texts in the current language.
  windowParts() {
    return JSON.parse(this.textAt(this.x.sonicle2_window_parts()));
  }
  // The Language menu's codes, in its order: "designed" first.
  languageCodes() {
    const codes = [];
    for (let at; (at = this.x.sonicle2_language_code(codes.length)) !== 0; ) codes.push(this.textAt(at));
    return codes;
  }
  // Every text from now on in the language at that place of languageCodes(); false for none.
  chooseLanguage(index) {
    return this.x.sonicle2_choose_language(index) !== 0;
  }
  // The NUL-terminated UTF-8 text at an address of the module's memory.
  textAt(at) {
    const memory = new Uint8Array(this.x.memory.buffer);
    let end = at;
    while (memory[end] !== 0) end++;
    return decoder.decode(memory.subarray(at, end));
  }
}
