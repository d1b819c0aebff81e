// The Help menu and its two windows, Contents and About, as the desktop has them: the same
// parts in the same places (client-area pixels), the same texts and the same accessible names.
// The texts come from the module, so the page and the desktop windows show one text. A window is
// made anew at each opening (its scroll position, selection and focus start over) and removed
// when it closes; it is modal, and the main window's frames go on behind it.
import pictureStrip from '../../src/app/resources/strip.jpg';
import { HelpPartKind as Kind, HelpSetting, HelpText, Text as WindowText } from 'sonicle2:enums';
import parts from 'sonicle2:parts';
import { fitIntoView } from './fit_to_view.js';

// The module's numbering of the Help windows' texts and settings, read from the C++ headers
// when the page is built.
const Text = HelpText;
const Setting = HelpSetting;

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
  // On a phone the window is shrunk into the view, its OK button in sight; turned, it fits again.
  fitIntoView(dialog);
  const refit = () => {
    const wasShrunk = dialog.style.transform !== '';
    if (!fitIntoView(dialog) && wasShrunk) {
      dialog.style.left = `${Math.max(0, Math.round((document.documentElement.clientWidth - dialog.offsetWidth) / 2))}px`;
      dialog.style.top = `${Math.max(0, Math.round((innerHeight - dialog.offsetHeight) / 2))}px`;
    }
  };
  window.addEventListener('resize', refit);
  dialog.addEventListener('close', () => window.removeEventListener('resize', refit), { once: true });
}

// A window's part of a kind (present/help_parts.cpp), and its box.
const partOf = (table, kind) => table.find((part) => part.kind === kind);
const boxOf = ({ x, y, width, height }) => [x, y, width, height];

let lastTitleId = 0;

export class HelpWindows {
  constructor(engine) {
    this.texts = new HelpTexts(engine);
    this.okText = engine.text(WindowText.Ok);
  }

  // The frame both windows share: a title bar, then a client area of the size given in the
  // button-face colour; the picture strip, cut off by the client area; the fixed texts; the
  // credit line and the default OK button, which comes first in the focus order. The places and
  // names are the window's table's.
  frame(table, title, okDescription) {
    const t = this.texts;
    const part = (kind) => partOf(table, kind);
    const frame = part(Kind.Window);
    const titleId = `help-title-${++lastTitleId}`;
    const dialog = element('dialog', { id: frame.name, className: 'help' }, { 'aria-labelledby': titleId });
    dialog.append(element('div', { id: titleId, className: 'title', textContent: title }));
    const client = element('div', { className: 'help-client' });
    client.style.width = `${frame.width}px`;
    client.style.height = `${frame.height}px`;
    client.style.fontSize = `${frame.fontPixels}px`;
    dialog.append(client);

    const form = element('form', { method: 'dialog' });
    const ok = part(Kind.OkButton);
    // On a touch screen the button grows upward from its drawn bottom edge (flow.css).
    form.append(
      place(
        element('button', { className: 'ok', value: 'ok', textContent: this.okText, autofocus: true },
          { 'data-name': ok.name, 'aria-description': okDescription, style: `--drawn-height:${ok.height}px` }),
        boxOf(ok),
      ),
    );
    client.append(form);

    const strip = part(Kind.PictureStrip);
    client.append(
      place(
        element('img', { className: 'strip', src: pictureStrip, alt: t.text(Text.PictureStripName) },
          { 'data-name': strip.name, 'aria-description': t.text(Text.PictureStripDescription) }),
        boxOf(strip),
      ),
    );
    const fixedText = (className, kind, text, description) => {
      const fixed = part(kind);
      return place(
        element('div', { className: `fixed ${className}`, textContent: t.text(text) },
          { 'data-name': fixed.name, 'aria-description': t.text(description) }),
        boxOf(fixed),
      );
    };
    const freeware = fixedText('freeware', Kind.Freeware, Text.Freeware, Text.FreewareDescription);
    freeware.style.fontSize = `${part(Kind.Freeware).fontPixels}px`;
    const credit = part(Kind.CreditLine);
    client.append(
      freeware,
      fixedText('physics', Kind.Physics, Text.Physics, Text.PhysicsDescription),
      fixedText('program-title', Kind.ProgramTitle, Text.ProgramTitle, Text.ProgramTitleDescription),
      place(
        element('div', { className: 'credit-line', textContent: t.setting(Setting.CreditLine) },
          { 'data-name': credit.name, 'aria-description': t.text(Text.CreditLineDescription) }),
        boxOf(credit),
      ),
    );
    // The window goes when it closes: the next opening makes a fresh one.
    dialog.addEventListener('close', () => dialog.remove(), { once: true });
    return { dialog, client };
  }

  showContents() {
    const t = this.texts;
    const table = parts.contents;
    const { dialog, client } = this.frame(table, t.text(Text.ContentsTitle), t.text(Text.ContentsOkDescription));
    dialog.classList.add('contents');

    const text = partOf(table, Kind.ContentsText);
    const box = place(
      element('div', { className: 'help-text', tabIndex: 0 }, {
        'data-name': text.name,
        role: 'textbox',
        'aria-readonly': 'true',
        'aria-multiline': 'true',
        'aria-label': t.text(Text.ContentsTextName),
        'aria-description': t.text(Text.ContentsTextDescription),
      }),
      boxOf(text),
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
    const address = partOf(table, Kind.Address);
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
          'data-name': address.name,
          'aria-label': t.text(Text.AddressNamePrefix) + shown,
          'aria-description': t.text(Text.AddressDescription),
        }),
        [address.x, address.y],
      ),
    );
    openModal(dialog);
    return dialog;
  }

  showAbout() {
    const t = this.texts;
    const table = parts.about;
    const { dialog, client } = this.frame(table, t.text(Text.AboutTitle), t.text(Text.AboutOkDescription));
    dialog.classList.add('about');
    const terms = partOf(table, Kind.Terms);
    client.append(
      place(
        element('textarea', { className: 'terms', readOnly: true, value: t.text(Text.Terms) }, {
          'data-name': terms.name,
          'aria-label': t.text(Text.TermsName),
          'aria-description': t.text(Text.TermsDescription),
        }),
        boxOf(terms),
      ),
    );
    openModal(dialog);
    return dialog;
  }
}
