// Paints the frequency graph's display list (graph_data.js) on a canvas at device pixels: the
// grid, the plot's border, the numbers, the legend and the titles, then the series over them,
// clipped to the plot. Where each thing stands is the module's decision; this only draws it.

const kNumberFont = '12px "DejaVu Sans", "MS Sans Serif", Tahoma, sans-serif';
const kTitleFont = `bold ${kNumberFont}`;

export class GraphCanvas {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.numbers = this.metrics(kNumberFont);
    this.titles = this.metrics(kTitleFont);
  }

  metrics(font) {
    const c = this.context;
    c.font = font;
    const m = c.measureText('0');
    const ascent = Math.ceil(m.fontBoundingBoxAscent);
    return { font, ascent, height: ascent + Math.ceil(m.fontBoundingBoxDescent) };
  }

  // The width of a text in whole CSS pixels, for the module's layout.
  measureText(text, bold) {
    this.context.font = bold ? kTitleFont : kNumberFont;
    return Math.round(this.context.measureText(text).width);
  }

  // Draws the whole list anew on a canvas of width x height CSS pixels, at `ratio` device pixels
  // to a CSS pixel.
  draw(list, width, height, ratio) {
    const [w, h] = [Math.round(width * ratio), Math.round(height * ratio)];
    if (this.canvas.width !== w || this.canvas.height !== h) [this.canvas.width, this.canvas.height] = [w, h];
    const c = this.context;
    const { plot, colours } = list;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.fillStyle = colours.background;
    c.fillRect(0, 0, w, h);
    c.setTransform(ratio, 0, 0, ratio, 0, 0);

    // One device pixel wide lines, on the middle of a device pixel, so that they are crisp.
    const crisp = (at) => (Math.floor(at * ratio) + 0.5) / ratio;
    c.lineWidth = 1 / ratio;
    c.lineCap = 'butt';
    c.strokeStyle = colours.grid;
    c.beginPath();
    for (const { up, at } of list.gridLines) {
      c.moveTo(up ? crisp(at) : plot.left, up ? plot.top : crisp(at));
      c.lineTo(up ? crisp(at) : plot.left + plot.width, up ? plot.top + plot.height : crisp(at));
    }
    c.stroke();
    c.strokeStyle = colours.border;
    // Full corners, as the desktop's; set each time, as the series leave their own joins behind.
    c.lineJoin = 'miter';
    c.strokeRect(crisp(plot.left), crisp(plot.top), plot.width, plot.height);

    c.fillStyle = colours.text;
    const write = ({ text, rect: [x, y, w, h] }, metrics, align) => {
      c.font = metrics.font;
      c.textAlign = align;
      c.textBaseline = 'alphabetic';
      const at = align === 'center' ? x + w / 2 : align === 'right' ? x + w : x;
      c.fillText(text, at, y + Math.trunc((h - metrics.height) / 2) + metrics.ascent);
    };
    for (const n of list.timeNumbers) write(n, this.numbers, 'center');
    for (const n of list.frequencyNumbers) write(n, this.numbers, 'right');
    for (const e of list.legend) write(e.name, this.numbers, 'left');
    write(list.timeTitle, this.titles, 'center');
    const [ux, uy, uw, uh] = list.frequencyTitle.rect;
    c.save();
    c.translate(ux + uw / 2, uy + uh / 2);
    c.rotate(-Math.PI / 2);
    write({ text: list.frequencyTitle.text, rect: [-uh / 2, -uw / 2, uh, uw] }, this.titles, 'center');
    c.restore();

    for (const { series, sample: [x, y, w, h] } of list.legend) {
      const s = list.series[series];
      if (s.style === 'line') this.drawLine(s, [[x, y + h / 2], [x + w, y + h / 2]]);
      else this.drawMark(s, [x + w / 2, y + h / 2], list.markSize);
    }

    c.save();
    c.beginPath();
    c.rect(plot.left, plot.top, plot.width + 1, plot.height + 1);
    c.clip();
    for (const s of list.series) {
      if (s.style === 'line') this.drawLine(s, s.pixels);
      else for (const p of s.pixels) this.drawMark(s, p, list.markSize);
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

  drawMark(series, [x, y], size) {
    const c = this.context;
    c.beginPath();
    c.arc(x, y, size / 2, 0, 2 * Math.PI);
    c.fillStyle = series.fill;
    c.fill();
    c.strokeStyle = series.pen.colour;
    c.lineWidth = series.pen.width;
    c.stroke();
  }
}
