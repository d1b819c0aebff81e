// The frequency graph: a window beside the main one that follows the run live, as the desktop's
// Tools > Frequency graph does. Time (in time units) runs across, frequency in f0 up: the
// emitted frequency as a red line, each received pulse from the second on as an aqua point
// measured from the time since the arrival before it, the mean of those points for each steady
// stretch as a dark line (a line of its own on each side of the passing), and the formula's
// received frequency as a blue line from the first arrival on that steps where the two pass.
// It shows the last 200 time units, which hold a whole run; older points are let go, so a
// session resumed for hours keeps a flat memory. Every value comes from the core (graph_data.js).
// The window is not modal: the main window goes on working beside it.
import { GraphData } from './graph_data.js';
import { decimalSeparatorOf } from './locale.js';

export const kShownTime = 200;
// How far the latest frame runs ahead of the lines' ends at most, in time units (less half a
// tick, so that frame times a few bits off the tick grid still step every 5 ticks): each step
// is a new drawing.
const kLineStep = 0.45;
const kWidth = 640;
const kHeight = 420;

// One line or one set of round marks, its points [time, value] in time order.
class Series {
  constructor(style, pen, fill, name, keepsEdge = false) {
    Object.assign(this, { style, pen, fill, name, keepsEdge, points: [] });
  }
  get last() {
    return this.points[this.points.length - 1];
  }
  // Drops the points before `time`. A line that keeps its edge keeps its value at the left edge:
  // a point older than the window is moved onto the edge while the line still runs through it.
  dropBefore(time) {
    let drop = 0;
    if (this.keepsEdge) {
      while (drop + 1 < this.points.length && this.points[drop + 1][0] <= time) drop++;
      this.points.splice(0, drop);
      if (this.points.length > 0 && this.points[0][0] < time) this.points[0] = [time, this.points[0][1]];
      return;
    }
    while (drop < this.points.length && this.points[drop][0] < time) drop++;
    this.points.splice(0, drop);
  }
}

const kEmittedPen = { colour: 'rgb(255, 0, 0)', width: 2 };
const kFormulaPen = { colour: 'rgb(0, 0, 255)', width: 2 };
const kMeasuredPen = { colour: 'rgb(0, 120, 120)', width: 1 };
const kMeasuredFill = 'rgb(0, 200, 200)';
const kMeanPen = { colour: 'rgb(0, 110, 110)', width: 2 };

// What the graph shows of a run, kept up to date from the measurements: only what is new since
// the last look is read, and a new run starts it afresh.
export class FrequencyGraphModel {
  constructor(data) {
    this.data = data;
    this.emitted = new Series('line', kEmittedPen, null, 'emitted', true);
    this.formula = new Series('line', kFormulaPen, null, 'received, formula', true);
    this.measured = new Series('marks', kMeasuredPen, kMeasuredFill, 'received, measured');
    this.run = null;
    this.restart();
  }

  // Series in the order they are drawn, the first at the bottom; the first mean line stands
  // for all of them in the legend.
  get series() {
    return [this.emitted, this.formula, this.measured, ...this.means];
  }

  restart() {
    for (const series of [this.emitted, this.formula, this.measured]) series.points = [];
    this.means = [new Series('line', kMeanPen, null, 'received, mean')];
    this.currentMean = null; // the stretch being measured; null: a new one begins
    this.recordsSeen = 0;
    this.stepsSeen = 0;
    this.settingsSeen = 0;
    this.highest = 2;
    this.linesEnd = 0;
    this.showTimes(0, 20);
    this.showFrequenciesUpTo(2.5);
  }

  // Every range comes with its tick interval, so that both axes are numbered from the start: at
  // least 4 labelled ticks across whatever time span is shown.
  showTimes(from, to) {
    this.times = { from, to, tick: to - from <= 40 ? 5 : to - from <= 100 ? 10 : 20 };
  }
  showFrequenciesUpTo(top) {
    this.frequencies = { top, tick: top <= 3 ? 0.25 : top <= 6 ? 0.5 : 1 };
  }

  // Brings the graph up to date; returns whether anything it shows changed.
  follow() {
    const s = this.data.summary();
    let changed = false;
    if (s.runNumber !== this.run) {
      this.run = s.runNumber;
      this.restart();
      changed = true;
    }
    if (s.formulaStepCount === 0) return changed;
    const now = s.latestTime;
    const seen = () => `${this.recordsSeen} ${this.stepsSeen} ${this.settingsSeen}`;
    const seenBefore = seen();

    this.followFormula(s);
    // The window moves in steps of 10 time units.
    const to = Math.max(20, Math.ceil(now / 10) * 10);
    const from = Math.max(0, to - kShownTime);
    this.addPoints(s, from);
    this.followEmitted(s);
    const grown = seen() !== seenBefore;
    // The lines reach the latest frame in steps of half a time unit, with every new point and at
    // the end of the run.
    if (grown || (s.latestEndedRun && now !== this.linesEnd) || now - this.linesEnd >= kLineStep) {
      this.extendLines(now);
      changed = true;
    }
    if (from > 0) {
      for (const series of [this.emitted, this.formula, this.measured]) series.dropBefore(from);
      this.dropMeansBefore(from);
    }
    const ranges = () => `${this.times.from} ${this.times.to} ${this.frequencies.top}`;
    const before = ranges();
    this.showTimes(from, to);
    this.showFrequenciesUpTo(Math.ceil(this.highest * 1.15 * 2) / 2);
    return changed || ranges() !== before;
  }

  // The emitted line from the run's first frame on, with a step wherever the frequency slider
  // moved after the end.
  followEmitted(s) {
    for (const step of this.data.settingsSteps(this.settingsSeen, s.settingsStepCount)) {
      const line = this.emitted.points;
      if (line.length === 0) {
        line.push([step.time, step.emittedInF0], [step.time, step.emittedInF0]);
      } else if (line[line.length - 1][1] !== step.emittedInF0) {
        line[line.length - 1] = [step.time, line[line.length - 1][1]];
        line.push([step.time, step.emittedInF0], [step.time, step.emittedInF0]);
      }
      this.highest = Math.max(this.highest, step.emittedInF0);
    }
    this.settingsSeen = s.settingsStepCount;
  }

  // The formula line: nothing is received before the first arrival, so it begins there with the
  // value then in force; then a step where its value changes.
  followFormula(s) {
    if (s.firstArrivalTime === null) return;
    const steps = this.data.formulaSteps(this.stepsSeen, s.formulaStepCount);
    let at = 0;
    const line = this.formula.points;
    if (line.length === 0) {
      while (at + 1 < steps.length && steps[at + 1].time <= s.firstArrivalTime) at++;
      const value = steps[at].valueInF0;
      line.push([s.firstArrivalTime, value], [s.firstArrivalTime, value]);
      this.highest = Math.max(this.highest, value);
      at++;
    }
    for (; at < steps.length; at++) {
      const { time, valueInF0 } = steps[at];
      line[line.length - 1] = [time, line[line.length - 1][1]];
      line.push([time, valueInF0], [time, valueInF0]);
      this.highest = Math.max(this.highest, valueInF0);
    }
    this.stepsSeen = s.formulaStepCount;
  }

  extendLines(now) {
    for (const line of [this.emitted.points, this.formula.points])
      if (line.length > 0) line[line.length - 1] = [now, line[line.length - 1][1]];
    this.linesEnd = now;
  }

  // The points not yet shown; those already older than the window are never added. A stretch's
  // mean goes on a line of its own, so that no line joins the two sides of the passing.
  addPoints(s, from) {
    for (const r of this.data.records(this.recordsSeen, s.recordCount)) {
      if (!r.received) continue;
      if (r.meanInF0 === null) {
        this.currentMean = null; // a stretch begins with this arrival
      } else if (r.time >= from) {
        if (this.currentMean === null) {
          if (this.means[0].points.length === 0) this.currentMean = this.means[0];
          else this.means.push((this.currentMean = new Series('line', kMeanPen, null, null)));
        }
        this.currentMean.points.push([r.time, r.meanInF0]);
      }
      if (r.measuredInF0 !== null && r.time >= from) {
        this.measured.points.push([r.time, r.measuredInF0]);
        this.highest = Math.max(this.highest, r.measuredInF0);
      }
    }
    this.recordsSeen = s.recordCount;
  }

  // A stretch's mean line is let go with its last point; the first stays, for the legend.
  dropMeansBefore(time) {
    for (const mean of this.means) mean.dropBefore(time);
    this.means = this.means.filter((m, i) => i === 0 || m.points.length > 0 || m === this.currentMean);
  }
}

// The multiples of `tick` from `from` to `to`, both ends included; a bit of slack, so that an
// end that is a multiple is numbered.
function multiplesOf(tick, from, to) {
  const values = [];
  for (let k = Math.ceil(from / tick - 1e-9); k <= Math.floor(to / tick + 1e-9); k++) values.push(k * tick);
  return values;
}

const kMargin = 8;
const kSampleWidth = 18; // a legend entry's line or mark
const kMarkSize = 7;
const kBackground = 'rgb(255, 255, 255)';
const kGridColour = 'rgb(215, 215, 215)';
const kBorderColour = 'rgb(150, 150, 150)';
const kTextColour = 'rgb(40, 40, 40)';
const kNumberFont = '12px "DejaVu Sans", "MS Sans Serif", Tahoma, sans-serif';
const kTitleFont = `bold ${kNumberFont}`;

// The picture on a canvas at device pixels: the numbered grid, the two axis titles and the
// legend below, then the series over them, laid out as the desktop's plot is.
export class FrequencyPlot {
  constructor(canvas, language) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.separator = decimalSeparatorOf(language);
  }

  metrics(font) {
    const c = this.context;
    c.font = font;
    const m = c.measureText('0');
    const ascent = Math.ceil(m.fontBoundingBoxAscent);
    const width = (text) => {
      c.font = font;
      return Math.round(c.measureText(text).width);
    };
    return { font, ascent, height: ascent + Math.ceil(m.fontBoundingBoxDescent), width };
  }

  timeText(t) {
    return t.toFixed(0);
  }
  frequencyText(f) {
    return f.toFixed(2).replace('.', this.separator);
  }

  // Where everything stands, for the model's ranges and series, in CSS pixels.
  layOut(model) {
    const numbers = this.metrics(kNumberFont);
    const titles = this.metrics(kTitleFont);
    const { from, to, tick } = model.times;
    const { top: frequencyTop, tick: frequencyTick } = model.frequencies;
    const times = multiplesOf(tick, from, to);
    const frequencies = multiplesOf(frequencyTick, 0, frequencyTop);
    const numberWidth = Math.max(0, ...frequencies.map((f) => numbers.width(this.frequencyText(f))));
    const lastTimeWidth = numbers.width(this.timeText(times.length ? times[times.length - 1] : to));
    const rowHeight = Math.max(numbers.height, kMarkSize + 2);
    const legendTop = kHeight - kMargin - rowHeight;
    const timeTitleTop = legendTop - 6 - titles.height;
    const timeNumbersTop = timeTitleTop - 2 - numbers.height;
    const left = kMargin + titles.height + 6 + numberWidth + 6;
    const right = kWidth - Math.max(kMargin, Math.trunc(lastTimeWidth / 2) + 4);
    const top = kMargin + Math.trunc(numbers.height / 2);
    const bottom = timeNumbersTop - 5;
    const plot = { left, top, width: Math.max(1, right - left), height: Math.max(1, bottom - top) };
    const pixelOf = ([t, v]) => [
      plot.left + ((t - from) / (to - from)) * plot.width,
      plot.top + plot.height - (v / frequencyTop) * plot.height,
    ];
    const layout = { numbers, titles, plot, pixelOf, rowHeight, timeNumbers: [], frequencyNumbers: [], legend: [] };
    for (const t of times) {
      const x = Math.floor(pixelOf([t, 0])[0]);
      const text = this.timeText(t);
      const w = numbers.width(text);
      layout.timeNumbers.push({ text, x, rect: [x - Math.trunc(w / 2), timeNumbersTop, w, numbers.height] });
    }
    for (const v of frequencies) {
      const y = Math.floor(pixelOf([0, v])[1]);
      const text = this.frequencyText(v);
      const w = numbers.width(text);
      const rect = [left - 6 - w, y - Math.trunc(numbers.height / 2), w, numbers.height];
      layout.frequencyNumbers.push({ text, y, rect });
    }
    const centreX = plot.left + Math.trunc((plot.width - 1) / 2);
    const centreY = plot.top + Math.trunc((plot.height - 1) / 2);
    const timeTitle = 'time [time units]';
    const timeTitleWidth = titles.width(timeTitle);
    layout.timeTitle = {
      text: timeTitle,
      rect: [centreX - Math.trunc(timeTitleWidth / 2), timeTitleTop, timeTitleWidth, titles.height],
    };
    const frequencyTitle = 'frequency [f0]';
    const frequencyTitleWidth = titles.width(frequencyTitle);
    layout.frequencyTitle = {
      text: frequencyTitle,
      rect: [kMargin, centreY - Math.trunc(frequencyTitleWidth / 2), titles.height, frequencyTitleWidth],
    };
    const named = model.series.filter((s) => s.name !== null);
    let legendWidth = 0;
    for (const s of named) legendWidth += (legendWidth > 0 ? 16 : 0) + kSampleWidth + 5 + numbers.width(s.name);
    let x = Math.trunc((kWidth - legendWidth) / 2);
    for (const s of named) {
      const w = numbers.width(s.name);
      layout.legend.push({
        series: s,
        sample: [x, legendTop, kSampleWidth, rowHeight],
        name: [x + kSampleWidth + 5, legendTop, w, rowHeight],
      });
      x += kSampleWidth + 5 + w + 16;
    }
    return layout;
  }

  // Draws the whole picture anew, at `ratio` device pixels to a CSS pixel.
  draw(model, ratio) {
    const width = Math.round(kWidth * ratio);
    const height = Math.round(kHeight * ratio);
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const c = this.context;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.fillStyle = kBackground;
    c.fillRect(0, 0, width, height);
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    const layout = this.layOut(model);
    this.layout = layout;
    const { plot } = layout;

    // One device pixel wide lines, on the middle of a device pixel, so that they are crisp.
    const crisp = (at) => (Math.floor(at * ratio) + 0.5) / ratio;
    c.lineWidth = 1 / ratio;
    c.lineCap = 'butt';
    c.strokeStyle = kGridColour;
    c.beginPath();
    for (const { x } of layout.timeNumbers) {
      c.moveTo(crisp(x), plot.top);
      c.lineTo(crisp(x), plot.top + plot.height);
    }
    for (const { y } of layout.frequencyNumbers) {
      c.moveTo(plot.left, crisp(y));
      c.lineTo(plot.left + plot.width, crisp(y));
    }
    c.stroke();
    c.strokeStyle = kBorderColour;
    c.strokeRect(crisp(plot.left), crisp(plot.top), plot.width, plot.height);

    c.fillStyle = kTextColour;
    const write = (text, [x, y, w, h], metrics, align) => {
      c.font = metrics.font;
      c.textAlign = align;
      c.textBaseline = 'alphabetic';
      const at = align === 'center' ? x + w / 2 : align === 'right' ? x + w : x;
      c.fillText(text, at, y + Math.trunc((h - metrics.height) / 2) + metrics.ascent);
    };
    for (const n of layout.timeNumbers) write(n.text, n.rect, layout.numbers, 'center');
    for (const n of layout.frequencyNumbers) write(n.text, n.rect, layout.numbers, 'right');
    for (const e of layout.legend) write(e.series.name, e.name, layout.numbers, 'left');
    write(layout.timeTitle.text, layout.timeTitle.rect, layout.titles, 'center');
    const [ux, uy, uw, uh] = layout.frequencyTitle.rect;
    c.save();
    c.translate(ux + uw / 2, uy + uh / 2);
    c.rotate(-Math.PI / 2);
    write(layout.frequencyTitle.text, [-uh / 2, -uw / 2, uh, uw], layout.titles, 'center');
    c.restore();

    for (const e of layout.legend) {
      const [x, y, w, h] = e.sample;
      if (e.series.style === 'line') this.drawLine(e.series, [[x, y + h / 2], [x + w, y + h / 2]]);
      else this.drawMark(e.series, [x + w / 2, y + h / 2]);
    }

    c.save();
    c.beginPath();
    c.rect(plot.left, plot.top, plot.width + 1, plot.height + 1);
    c.clip();
    for (const series of model.series) {
      const pixels = series.points.map(layout.pixelOf);
      if (series.style === 'line') this.drawLine(series, pixels);
      else for (const p of pixels) this.drawMark(series, p);
    }
    c.restore();
  }

  drawLine(series, pixels) {
    if (pixels.length === 0) return;
    const c = this.context;
    c.strokeStyle = series.pen.colour;
    c.lineWidth = series.pen.width;
    c.lineCap = 'square';
    c.lineJoin = 'bevel';
    c.beginPath();
    c.moveTo(...pixels[0]);
    for (const p of pixels.slice(1)) c.lineTo(...p);
    c.stroke();
  }

  drawMark(series, [x, y]) {
    const c = this.context;
    c.beginPath();
    c.arc(x, y, kMarkSize / 2, 0, 2 * Math.PI);
    c.fillStyle = series.fill;
    c.fill();
    c.strokeStyle = series.pen.colour;
    c.lineWidth = series.pen.width;
    c.stroke();
  }
}

// The window: a title bar to drag it by, with a close button, over the plot. Escape within it
// closes it. It follows the run only while it is open; opened again, it catches up at once.
// It lies within the main window's element, above its parts and below its menus, as a tool
// window stays above its main window and under its menus; it is scaled with the main window,
// so its canvas has a whole number of device pixels to a CSS pixel wherever the main window does.
export class FrequencyGraphWindow {
  constructor(engine, language, mainWindowElement) {
    this.mainWindowElement = mainWindowElement;
    this.model = new FrequencyGraphModel(new GraphData(engine));
    this.element = document.createElement('div');
    Object.assign(this.element, { id: 'frequencyGraph', className: 'graph-window', hidden: true, tabIndex: -1 });
    this.element.setAttribute('role', 'dialog');
    this.element.setAttribute('aria-modal', 'false');
    this.element.setAttribute('aria-labelledby', 'frequencyGraphTitle');
    this.element.innerHTML =
      '<div class="title" id="frequencyGraphTitle"><span>Frequency graph</span>' +
      '<button type="button" class="close" aria-label="Close">✕</button></div>' +
      '<canvas id="frequencyChart" role="img"></canvas>';
    this.canvas = this.element.querySelector('canvas');
    this.canvas.style.width = `${kWidth}px`;
    this.canvas.style.height = `${kHeight}px`;
    this.canvas.setAttribute(
      'aria-label',
      'emitted, received formula, received measured and received mean frequency [f0] over time [time units]',
    );
    this.plot = new FrequencyPlot(this.canvas, language);
    this.closeButton = this.element.querySelector('.close');
    this.closeButton.addEventListener('click', () => this.close());
    this.element.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      this.close();
    });
    this.letDragBy(this.element.querySelector('.title'));
    mainWindowElement.append(this.element);
    // A change of zoom or of the main window's scale changes the device pixels.
    window.addEventListener('resize', () => {
      if (this.isOpen) this.draw();
    });
  }

  // The main window's scale: CSS pixels of the page to one of the window's.
  get scale() {
    const main = this.mainWindowElement;
    return main.getBoundingClientRect().width / main.offsetWidth || 1;
  }

  draw() {
    this.plot.draw(this.model, (window.devicePixelRatio || 1) * this.scale);
  }

  get isOpen() {
    return !this.element.hidden;
  }

  show() {
    const first = this.placed === undefined;
    this.element.hidden = false;
    if (first) {
      // Over the main window's top left, a little in, as a window manager places a new window.
      this.moveTo(40, 60);
      this.placed = true;
    }
    this.model.follow();
    this.draw();
    this.element.focus();
  }

  close() {
    if (!this.isOpen) return;
    const hadFocus = this.element.contains(document.activeElement);
    this.element.hidden = true;
    if (hadFocus) document.getElementById('toolsMenu')?.focus();
  }

  // Called with every change of the run (at most once a frame); draws only when what the graph
  // shows changed, and only while it is open.
  follow() {
    if (!this.isOpen) return;
    if (this.model.follow()) this.draw();
  }

  // To (left, top) in the main window's pixels; its title bar stays within the page's view.
  moveTo(left, top) {
    const main = this.mainWindowElement.getBoundingClientRect();
    const scale = this.scale;
    const x = Math.min(Math.max(-main.left / scale, left), (window.innerWidth - main.left) / scale - 80);
    const y = Math.min(Math.max(-main.top / scale, top), (window.innerHeight - main.top) / scale - 24);
    this.element.style.left = `${Math.round(x)}px`;
    this.element.style.top = `${Math.round(y)}px`;
  }

  letDragBy(bar) {
    bar.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      const [left, top] = [this.element.offsetLeft, this.element.offsetTop];
      const [x, y, scale] = [event.clientX, event.clientY, this.scale];
      bar.setPointerCapture(event.pointerId);
      const move = (e) => this.moveTo(left + (e.clientX - x) / scale, top + (e.clientY - y) / scale);
      const stop = () => {
        bar.removeEventListener('pointermove', move);
        bar.removeEventListener('pointerup', stop);
        bar.removeEventListener('pointercancel', stop);
      };
      bar.addEventListener('pointermove', move);
      bar.addEventListener('pointerup', stop);
      bar.addEventListener('pointercancel', stop);
      event.preventDefault();
    });
  }
}

// The Tools menu's item opens the graph. The main window calls follow() with every change of the
// run.
export function setUpFrequencyGraph(engine, mainWindow, language = navigator.language) {
  const graph = new FrequencyGraphWindow(engine, language, document.getElementById('Form1'));
  document.getElementById('frequencyGraphAction').addEventListener('click', () => graph.show());
  mainWindow.frequencyGraph = graph;
  return graph;
}
