// The worksheet of the last run as the part of the page that is printed (worksheet.css): what
// it says is the module's (present/worksheet.h, through src/web/worksheet_exports.cpp), its
// pictures the window's canvases as they stand, each pixel a crisp square. Tools > Save
// worksheet opens the browser's print dialog on it, whose "Save as PDF" is the download; the
// browser's own Print prints it too, once a run has data.

const encoder = new TextEncoder();

// The sheet as the module writes it: fields a line each, then the column titles, the answer
// captions and the table's rows, their cells separated by tabs.
function readSheet(text) {
  const lines = text.split('\n');
  const [title, setupCaption, setup, linkCaption, link, questionCaption, question, tableCaption, noPulses] = lines;
  const cells = (line) => (line === '' ? [] : line.split('\t'));
  return {
    title,
    setupCaption,
    setup,
    linkCaption,
    link,
    questionCaption,
    question,
    tableCaption,
    noPulses,
    columnTitles: cells(lines[9]),
    answerCaptions: cells(lines[10]),
    rows: lines.slice(11).filter((line) => line !== '').map(cells),
  };
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

// A caption in bold and its text, on one line.
function labelled(caption, text, textElement = element('span', '', text)) {
  const line = element('p', 'labelled');
  line.append(element('b', '', caption), ' ', textElement);
  return line;
}

function copyOf(canvas) {
  const copy = element('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  copy.getContext('2d').drawImage(canvas, 0, 0);
  return copy;
}

function answer(caption, lineCount) {
  const block = element('div', 'answer');
  block.append(element('p', 'caption', caption));
  for (let i = 0; i < lineCount; i++) block.append(element('div', 'line'));
  return block;
}

const kAnswerLines = 3;

export class WorksheetPrint {
  // The engine, the scene's and the charts' canvases, and the charts' keys.
  constructor(engine, canvases, chartKeys) {
    this.engine = engine;
    // The object name of the lesson chosen last ('' for none): its question goes on the sheet
    // of its run.
    this.chosenLesson = () => '';
    this.canvases = canvases;
    this.chartKeys = chartKeys;
    this.element = element('section', 'worksheet');
    this.element.id = 'worksheet';
    document.body.append(this.element);
    // The browser's own Print prints the sheet of the run so far; before a run, the page.
    addEventListener('beforeprint', () => {
      if (engine.hasRunData) this.prepare();
    });
    addEventListener('afterprint', () => document.documentElement.classList.remove('printing-worksheet'));
  }

  // Fills the sheet from the run as it is now and makes it what the page prints.
  prepare() {
    const x = this.engine.x;
    // The page's own address, without any set-up: the link opens this page with the run's.
    const inputs = [location.href.split('#')[0], this.chosenLesson()];
    inputs.forEach((text, which) => {
      const bytes = encoder.encode(text);
      new Uint8Array(x.memory.buffer, x.sonicle2_worksheet_input(which, bytes.length), bytes.length).set(bytes);
    });
    this.show(readSheet(this.engine.textAt(x.sonicle2_worksheet(this.engine.session))));
    document.documentElement.classList.add('printing-worksheet');
  }

  show(sheet) {
    const link = element('a', '', sheet.link);
    link.href = sheet.link;
    const parts = [
      element('h1', '', sheet.title),
      labelled(sheet.setupCaption, sheet.setup),
      labelled(sheet.linkCaption, '', link),
    ];
    if (sheet.question !== '') parts.push(labelled(sheet.questionCaption, sheet.question));

    // The scene, the two charts under their keys and, beside them, the first answer's lines.
    const pictures = element('div', 'pictures');
    const [scene, emitted, received] = this.canvases.map(copyOf);
    scene.className = 'scene';
    pictures.append(scene);
    for (const [chart, key] of [
      [emitted, this.chartKeys[0]],
      [received, this.chartKeys[1]],
    ]) {
      const figure = element('figure', 'chart');
      chart.className = 'chart';
      figure.append(element('figcaption', '', key), chart);
      pictures.append(figure);
    }
    const [first, ...others] = sheet.answerCaptions;
    if (first !== undefined) pictures.append(answer(first, kAnswerLines));
    parts.push(pictures, element('h2', '', sheet.tableCaption));

    if (sheet.rows.length === 0) {
      parts.push(element('p', '', sheet.noPulses));
    } else {
      const table = element('table', 'pulses');
      const head = table.createTHead().insertRow();
      for (const title of sheet.columnTitles) head.append(element('th', '', title));
      const body = table.createTBody();
      for (const cells of sheet.rows) {
        const row = body.insertRow();
        for (const cell of cells) row.insertCell().textContent = cell;
      }
      const columns = element('div', 'table-columns');
      columns.append(table);
      parts.push(columns);
    }
    for (const caption of others) parts.push(answer(caption, kAnswerLines));
    this.element.replaceChildren(...parts);
  }
}
