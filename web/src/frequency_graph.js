// The frequency graph's window, as the desktop's Tools > Frequency graph: not modal, the main
// window goes on working beside it. What it shows and where is decided by the module
// (graph_data.js); graph_canvas.js paints it. It follows the run only while it is open; opened
// again, it catches up at once, with every change the run recorded while it was closed.
// It lies within the main window's element, above its parts and below its menus, as a tool window
// stays above its main window and under its menus; it is scaled with the main window, so its
// canvas has a whole number of device pixels to a CSS pixel wherever the main window does.
// Tab keeps the focus within it until it closes; Escape closes it.
import { Text as WindowText } from 'sonicle2:enums';
import { GraphDisplay } from './graph_data.js';
import { GraphCanvas } from './graph_canvas.js';
import { fitIntoView } from './fit_to_view.js';

const kWidth = 640;
const kHeight = 420;

// Where a window of width x height goes in a view of viewWidth x viewHeight so that it covers
// least of the main window's rectangle `main` (all in the view's pixels): beside it on the right,
// below it, on the left or above it, each moved into the view as far as it must; the first of
// those that covers least.
export function leastCoveringPlace(main, width, height, viewWidth, viewHeight) {
  const into = (at, size, view) => Math.max(0, Math.min(at, view - size));
  const candidates = [
    [main.right, main.top],
    [main.left, main.bottom],
    [main.left - width, main.top],
    [main.left, main.top - height],
  ].map(([x, y]) => [into(x, width, viewWidth), into(y, height, viewHeight)]);
  const covered = ([x, y]) =>
    Math.max(0, Math.min(x + width, main.right) - Math.max(x, main.left)) *
    Math.max(0, Math.min(y + height, main.bottom) - Math.max(y, main.top));
  return candidates.reduce((best, place) => (covered(place) < covered(best) ? place : best));
}

export class FrequencyGraphWindow {
  constructor(engine, mainWindowElement) {
    this.engine = engine;
    this.mainWindowElement = mainWindowElement;
    this.display = new GraphDisplay(engine);
    this.element = document.createElement('div');
    Object.assign(this.element, { id: 'frequencyGraph', className: 'small-window graph-window', hidden: true, tabIndex: -1 });
    this.element.setAttribute('role', 'dialog');
    this.element.setAttribute('aria-modal', 'false');
    this.element.setAttribute('aria-labelledby', 'frequencyGraphTitle');
    this.element.innerHTML =
      '<div class="title" id="frequencyGraphTitle"><span></span>' +
      '<button type="button" class="close">✕</button></div>' +
      '<canvas id="frequencyChart" role="img"></canvas>';
    this.canvas = this.element.querySelector('canvas');
    this.canvas.style.width = `${kWidth}px`;
    this.canvas.style.height = `${kHeight}px`;
    this.painter = new GraphCanvas(this.canvas);
    this.closeButton = this.element.querySelector('.close');
    this.engine = engine;
    this.showNames();
    this.closeButton.addEventListener('click', () => this.close());
    this.element.addEventListener('keydown', (event) => this.onKey(event));
    this.letDragBy(this.element.querySelector('.title'));
    mainWindowElement.append(this.element);
    // A change of zoom or of the main window's scale changes the device pixels.
    window.addEventListener('resize', () => {
      if (this.isOpen) this.draw();
    });
    // In the flowed layout (a phone, a tablet) the window lies over the view's middle, shrunk to
    // fit it where it must; rotated, it fits again.
    mainWindowElement.addEventListener('refit', () => {
      if (this.isOpen) this.fit();
    });
  }

  get flowed() {
    return this.mainWindowElement.classList.contains('flow');
  }

  // Placed for the layout: over the view where the parts flow, else where it was.
  fit() {
    this.element.classList.toggle('fitted', this.flowed);
    if (!this.flowed) {
      this.element.style.transform = '';
      this.element.style.removeProperty('--fit-scale');
      if (this.placed) this.placeBesideMainWindow();
      return;
    }
    this.element.style.left = '0px';
    this.element.style.top = '0px';
    if (!fitIntoView(this.element)) {
      // It fits as it is: in the view's middle.
      const { offsetWidth: width, offsetHeight: height } = this.element;
      this.element.style.left = `${Math.round((document.documentElement.clientWidth - width) / 2)}px`;
      this.element.style.top = `${Math.round((window.innerHeight - height) / 2)}px`;
    }
    this.draw();
  }

  onKey(event) {
    if (event.key === 'Escape') {
      this.close();
    } else if (event.key === 'Tab') {
      // The close button is the one stop within the window: Tab and Shift+Tab stay on it.
      this.closeButton.focus();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }

  // The main window's scale: CSS pixels of the page to one of the window's; fitted into the view,
  // the graph's own scale.
  get scale() {
    if (this.flowed) return this.element.getBoundingClientRect().width / this.element.offsetWidth || 1;
    const main = this.mainWindowElement;
    return main.getBoundingClientRect().width / main.offsetWidth || 1;
  }

  draw() {
    const ratio = (window.devicePixelRatio || 1) * this.scale;
    this.list = this.display.list();
    this.painter.draw(this.list, kWidth, kHeight, ratio);
  }

  get isOpen() {
    return !this.element.hidden;
  }

  show() {
    const first = this.placed === undefined;
    this.element.hidden = false;
    if (this.flowed) {
      this.fit();
    } else if (first || this.element.classList.contains('fitted')) {
      this.fit();
      this.placeBesideMainWindow();
      this.placed = true;
    }
    const { numbers, titles } = this.painter;
    this.display.layOut(kWidth, kHeight, numbers.height, titles.height, (text, bold) =>
      this.painter.measureText(text, bold),
    );
    this.display.follow();
    this.draw();
    this.element.focus();
  }

  // The title and the names for a screen reader, in the current language.
  showNames() {
    this.element.querySelector('.title > span').textContent = this.engine.text(WindowText.FrequencyGraphTitle);
    this.canvas.setAttribute('aria-label', this.engine.text(WindowText.FrequencyGraphDescription));
    this.closeButton.setAttribute('aria-label', this.engine.text(WindowText.Close));
  }

  // After a change of language: the names, and the graph laid out anew in the new texts.
  showTexts() {
    this.showNames();
    this.display.showTextsAnew();
    if (this.isOpen) this.draw();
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
    if (this.display.follow()) this.draw();
  }

  placeBesideMainWindow() {
    const main = this.mainWindowElement.getBoundingClientRect();
    const scale = this.scale;
    const [x, y] = leastCoveringPlace(
      main,
      this.element.offsetWidth * scale,
      this.element.offsetHeight * scale,
      document.documentElement.clientWidth,
      window.innerHeight,
    );
    this.moveTo((x - main.left) / scale, (y - main.top) / scale);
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
      if (event.button !== 0 || event.target.closest('button') || this.flowed) return;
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
export function setUpFrequencyGraph(engine, mainWindow) {
  const graph = new FrequencyGraphWindow(engine, document.getElementById('Form1'));
  document.getElementById('frequencyGraphAction').addEventListener('click', () => graph.show());
  mainWindow.frequencyGraph = graph;
  return graph;
}
