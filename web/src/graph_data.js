// The frequency graph as the module decides it (src/web/graph_exports.cpp): laid out for the
// canvas's size and fonts, brought up to date with the run, and read as a display list to paint.

const colourOf = (value) => (value < 0 ? null : `rgb(${value >> 16}, ${(value >> 8) & 255}, ${value & 255})`);

export class GraphDisplay {
  constructor(engine) {
    this.engine = engine;
    this.x = engine.x;
  }

  // For a canvas of width x height CSS pixels, texts measured by `measureText(text, bold)`, lines
  // of the two fonts `numberHeight` and `titleHeight` high, and the engine's decimal separator.
  layOut(width, height, numberHeight, titleHeight, measureText) {
    this.engine.measureText = measureText;
    this.x.sonicle2_graph_lay_out(this.engine.session, width, height, numberHeight, titleHeight);
  }

  // Lays the graph out anew in the texts of the language chosen since.
  showTextsAnew() {
    this.x.sonicle2_graph_show_texts_anew(this.engine.session);
  }

  // Brings the graph up to date with the run; whether what it shows changed.
  follow() {
    return this.x.sonicle2_graph_follow(this.engine.session) !== 0;
  }

  // Everything the graph shows: colours, the plot area and ranges, the grid lines, the texts with
  // their boxes ([left, top, width, height]), the legend, and the series with their points as
  // [time, f0] and as [x, y] on the canvas.
  list() {
    const texts = this.engine.textAt(this.x.sonicle2_graph_texts(this.engine.session)).split('\n');
    const at = this.x.sonicle2_graph_list(this.engine.session);
    const memory = new Float64Array(this.x.memory.buffer);
    let i = at / 8;
    const take = (count) => Array.from(memory.subarray(i, (i += count)));
    const [background, grid, border, text, markSize] = take(5);
    const [left, top, width, height, timeFrom, timeTo, frequencyTop] = take(7);
    const [gridCount, timeCount, frequencyCount, legendCount, seriesCount] = take(5);
    const list = {
      colours: { background: colourOf(background), grid: colourOf(grid), border: colourOf(border), text: colourOf(text) },
      markSize,
      plot: { left, top, width, height },
      times: { from: timeFrom, to: timeTo },
      frequencyTop,
      gridLines: [],
      series: [],
    };
    for (let k = 0; k < gridCount; k++) {
      const [across, position] = take(2);
      list.gridLines.push({ up: across === 0, at: position });
    }
    let t = 0;
    const textsOf = (count) => Array.from({ length: count }, () => ({ text: texts[t++], rect: take(4) }));
    list.timeNumbers = textsOf(timeCount);
    list.frequencyNumbers = textsOf(frequencyCount);
    [list.timeTitle, list.frequencyTitle] = textsOf(2);
    const names = textsOf(legendCount);
    list.legend = names.map((name) => {
      const [series, ...sample] = take(5);
      return { series, sample, name };
    });
    for (let k = 0; k < seriesCount; k++) {
      const [style, pen, penWidth, fill, count] = take(5);
      const values = take(4 * count);
      const points = [];
      const pixels = [];
      for (let p = 0; p < values.length; p += 4) {
        points.push([values[p], values[p + 1]]);
        pixels.push([values[p + 2], values[p + 3]]);
      }
      list.series.push({ style: style === 0 ? 'line' : 'marks', pen: { colour: colourOf(pen), width: penWidth }, fill: colourOf(fill), points, pixels });
    }
    return list;
  }
}
