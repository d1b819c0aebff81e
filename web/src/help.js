// The Help menu and its two windows, Contents and About, as the desktop has them: the same
// parts in the same places (client-area pixels), the same texts and the same accessible names.
// The texts come from the module, so the page and the desktop windows show one text. A window is
// made anew at each opening (its scroll position, selection and focus start over) and removed
// when it closes; it is modal, and the main window's frames go on behind it.
import pictureStrip from '../../src/app/resources/strip.jpg';

// The module's numbering of the Help windows' texts (core/help_texts.h).
const Text = Object.freeze({
  ContentsTitle: 0,
  AboutTitle: 1,
  Freeware: 2,
  FreewareDescription: 3,
  Physics: 4,
  PhysicsDescription: 5,
  ProgramTitle: 6,
  ProgramTitleDescription: 7,
  PictureStripName: 8,
  PictureStripDescription: 9,
  CreditLineDescription: 10,
  ContentsOkDescription: 11,
  AboutOkDescription: 12,
  AddressToolTip: 13,
  AddressNamePrefix: 14,
  AddressDescription: 15,
  ContentsTextName: 16,
  ContentsTextDescription: 17,
  TermsName: 18,
  TermsDescription: 19,
  Terms: 20,
});

const Setting = Object.freeze({ DisplayedAddress: 0, HomePageAddress: 1, CreditLine: 2, ContentsFace: 3 });

const decoder = new TextDecoder();

// Reads the Help texts out of the module (help_exports.cpp).
class HelpTexts {
  constructor(engine) {
    this.engine = engine;
    this.x = engine.x;
  }
  text(which) {
    return this.engine.textAt(this.x.sonicle2_help_text(which));
  }
  setting(which) {
    return this.engine.textAt(this.x.sonicle2_help_setting(which));
  }
  contentsPointSize() {
    return this.x.sonicle2_contents_point_size();
  }
  // The Contents document as runs: { paragraph, text, colour: '#rrggbb', italic }.
  contentsRuns() {
    const runs = [];
    const count = this.x.sonicle2_contents_run_count();
    for (let i = 0; i < count; i++) {
      const at = this.x.sonicle2_contents_run_text(i);
      const length = this.x.sonicle2_contents_run_length(i);
      const colour = this.x.sonicle2_contents_run_colour(i) >>> 0;
      runs.push({
        paragraph: this.x.sonicle2_contents_run_paragraph(i),
        text: decoder.decode(new Uint8Array(this.x.memory.buffer, at, length)),
        colour: `#${colour.toString(16).padStart(6, '0')}`,
        italic: this.x.sonicle2_contents_run_italic(i) !== 0,
      });
    }
    return runs;
  }
}

// Points to CSS pixels at 96 pixels an inch, rounded as the desktop rounds them.
const pointsToPixels = (points) => Math.floor((points * 96 + 36) / 72);

function element(tag, properties = {}, attributes = {}) {
  const made = document.createElement(tag);
  Object.assign(made, properties);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

// A part of a window at its place in the client area: [left, top, width, height]; a width or
// height left out is the part's own.
function place(part, [left, top, width, height]) {
  part.style.left = `${left}px`;
  part.style.top = `${top}px`;
  if (width !== undefined) part.style.width = `${width}px`;
  if (height !== undefined) part.style.height = `${height}px`;
  return part;
}

// Opens a window modally, centred as the browser centres it but on whole pixels: half a pixel
// off would blur every text in it.
function openModal(dialog) {
  document.body.append(dialog);
  dialog.showModal();
  const { left, top } = dialog.getBoundingClientRect();
  Object.assign(dialog.style, { margin: '0', right: 'auto', bottom: 'auto' });
  dialog.style.left = `${Math.round(left)}px`;
  dialog.style.top = `${Math.round(top)}px`;
}

let lastTitleId = 0;

export class HelpWindows {
  constructor(engine) {
    this.texts = new HelpTexts(engine);
  }

  // The frame both windows share: a title bar, then a client area of the size given in the
  // button-face colour; the picture strip, cut off by the client area; the fixed texts; the
  // credit line and the default OK button, which comes first in the focus order.
  frame({ objectName, title, size, fontPixels, strip, places, okDescription }) {
    const t = this.texts;
    const titleId = `help-title-${++lastTitleId}`;
    const dialog = element('dialog', { id: objectName, className: 'help' }, { 'aria-labelledby': titleId });
    dialog.append(element('div', { id: titleId, className: 'title', textContent: title }));
    const client = element('div', { className: 'help-client' });
    client.style.width = `${size[0]}px`;
    client.style.height = `${size[1]}px`;
    client.style.fontSize = `${fontPixels}px`;
    dialog.append(client);

    const form = element('form', { method: 'dialog' });
    const ok = place(
      element('button', { className: 'ok', value: 'ok', textContent: 'OK', autofocus: true },
        { 'data-name': 'OKButton', 'aria-description': okDescription }),
      [...places.ok, 75, 25],
    );
    form.append(ok);
    client.append(form);

    client.append(
      place(
        element('img', { className: 'strip', src: pictureStrip, alt: t.text(Text.PictureStripName) },
          { 'data-name': 'Image1', 'aria-description': t.text(Text.PictureStripDescription) }),
        [...strip, 54, 285],
      ),
    );
    const fixedText = (className, name, text, description, box) =>
      place(
        element('div', { className: `fixed ${className}`, textContent: t.text(text) },
          { 'data-name': name, 'aria-description': t.text(description) }),
        box,
      );
    client.append(
      fixedText('freeware', 'StaticText8', Text.Freeware, Text.FreewareDescription, places.freeware),
      fixedText('physics', places.physicsName, Text.Physics, Text.PhysicsDescription, places.physics),
      fixedText('program-title', places.titleName, Text.ProgramTitle, Text.ProgramTitleDescription, places.title),
      place(
        element('div', { className: 'credit-line', textContent: t.setting(Setting.CreditLine) },
          { 'data-name': places.creditName, 'aria-description': t.text(Text.CreditLineDescription) }),
        [...places.credit, 99, 28],
      ),
    );
    // The window goes when it closes: the next opening makes a fresh one.
    dialog.addEventListener('close', () => dialog.remove(), { once: true });
    return { dialog, client };
  }

  showContents() {
    const t = this.texts;
    const { dialog, client } = this.frame({
      objectName: 'form3',
      title: t.text(Text.ContentsTitle),
      size: [421, 317],
      fontPixels: 11,
      strip: [0, -3], // its top 3 rows lie above the client area
      places: {
        ok: [199, 284],
        credit: [314, 284],
        creditName: 'Label3',
        freeware: [56, 263, 47, 17],
        physicsName: 'StaticText2',
        physics: [288, 17, 97, 30],
        titleName: 'StaticText1',
        title: [60, 29, 98, 18],
      },
      okDescription: t.text(Text.ContentsOkDescription),
    });
    dialog.classList.add('contents');

    const box = place(
      element('div', { className: 'help-text', tabIndex: 0 }, {
        'data-name': 'RichEdit1',
        role: 'textbox',
        'aria-readonly': 'true',
        'aria-multiline': 'true',
        'aria-label': t.text(Text.ContentsTextName),
        'aria-description': t.text(Text.ContentsTextDescription),
      }),
      [60, 53, 353, 204],
    );
    box.style.fontFamily = `"${t.setting(Setting.ContentsFace)}", "Liberation Serif", serif`;
    box.style.fontSize = `${pointsToPixels(t.contentsPointSize())}px`;
    let paragraph = null;
    let number = 0;
    for (const run of t.contentsRuns()) {
      if (run.paragraph !== number) {
        number = run.paragraph;
        paragraph = box.appendChild(element('p'));
      }
      const span = element('span', { textContent: run.text });
      span.style.color = run.colour;
      if (run.italic) span.style.fontStyle = 'italic';
      paragraph.append(span);
    }
    // After the OK button in the focus order, as the desktop has it.
    client.append(box);

    // The address: a plain underlined text that opens the home page in a new tab when clicked.
    // As on the desktop it takes no focus; its name carries the address for a screen reader.
    const shown = t.setting(Setting.DisplayedAddress);
    client.append(
      place(
        element('a', {
          className: 'address',
          href: t.setting(Setting.HomePageAddress),
          target: '_blank',
          rel: 'noopener',
          textContent: shown,
          title: t.text(Text.AddressToolTip),
          tabIndex: -1,
        }, {
          'data-name': 'Label2',
          'aria-label': t.text(Text.AddressNamePrefix) + shown,
          'aria-description': t.text(Text.AddressDescription),
        }),
        [8, 295],
      ),
    );
    openModal(dialog);
    return dialog;
  }

  showAbout() {
    const t = this.texts;
    const { dialog, client } = this.frame({
      objectName: 'form2',
      title: t.text(Text.AboutTitle),
      size: [396, 265],
      fontPixels: 9,
      strip: [0, 0], // its bottom 20 rows lie below the client area
      places: {
        ok: [175, 233],
        credit: [289, 233],
        creditName: 'Label2',
        freeware: [79, 244, 52, 18],
        physicsName: 'StaticText1',
        physics: [293, 44, 97, 30],
        titleName: 'StaticText2',
        title: [79, 56, 98, 18],
      },
      okDescription: t.text(Text.AboutOkDescription),
    });
    dialog.classList.add('about');
    client.append(
      place(
        element('textarea', { className: 'terms', readOnly: true, value: t.text(Text.Terms) }, {
          'data-name': 'Memo1',
          'aria-label': t.text(Text.TermsName),
          'aria-description': t.text(Text.TermsDescription),
        }),
        [79, 80, 309, 147],
      ),
    );
    openModal(dialog);
    return dialog;
  }
}
