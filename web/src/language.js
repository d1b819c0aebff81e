// The Language menu on the page: a choice shows every text in that language at once, without a
// reload, while a run goes on, and the browser remembers it for the next visit. The texts come
// from the module's catalogues (present/texts.h), the same as the desktop window's.
import { MenuKind, PartKind, Text } from 'sonicle2:enums';
import { lettered } from '../window_markup.mjs';

const storageKey = 'sonicle2.language';

// The remembered code, if the browser keeps one (a page from a disk or a private window may not).
function remembered() {
  try {
    return localStorage.getItem(storageKey);
  } catch {
    return null;
  }
}

function remember(code) {
  try {
    localStorage.setItem(storageKey, code);
  } catch {
    // Not kept: the choice holds for this visit.
  }
}

// A menu item's text and access letter, keeping what follows them (a shortcut, a submenu's arrow).
function showLettered(button, text, onBar) {
  const { html, letter, plain } = lettered(text);
  const after = [...button.querySelectorAll('.shortcut, .arrow')].map((e) => e.outerHTML).join('');
  button.innerHTML = html + after;
  button.dataset.key = letter;
  if (onBar) button.setAttribute('aria-keyshortcuts', `Alt+${letter.toUpperCase()}`);
  const dropDown = button.nextElementSibling;
  if (dropDown?.classList.contains('menu')) dropDown.setAttribute('aria-label', plain);
}

function showMenuTexts(menu) {
  const sections = new Map();
  for (const part of menu) {
    if (part.kind === MenuKind.Section) {
      // A heading has no name: it is the n-th heading of its drop-down.
      const n = sections.get(part.menu) ?? 0;
      sections.set(part.menu, n + 1);
      const heading = document.getElementById(part.menu).nextElementSibling.querySelectorAll(':scope > .section')[n];
      heading.textContent = part.text;
      continue;
    }
    const button = part.name && document.getElementById(part.name);
    if (button) showLettered(button, part.text, part.menu === '');
  }
}

function showClientTexts(controls) {
  for (const part of controls) {
    const element = document.getElementById(part.name);
    switch (part.kind) {
      case PartKind.Caption:
      case PartKind.ChartKey:
        element.textContent = part.text;
        break;
      case PartKind.OptionGroup:
        element.querySelector(':scope > legend').textContent = part.text;
        break;
      case PartKind.OptionItem:
        element.parentElement.lastChild.textContent = part.text;
        break;
      default:
        break;
    }
  }
}

// The page's own texts: its title, the notices and the message boxes' titles and buttons.
function showPageTexts(engine, code) {
  const title = engine.text(Text.WindowTitle);
  document.title = title;
  document.getElementById('Form1').setAttribute('aria-label', title);
  document.documentElement.lang = code === 'designed' ? 'en' : code;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = engine.text(Text[element.dataset.text]);
  for (const element of document.querySelectorAll('[data-letter]')) {
    const { html, letter } = lettered(engine.text(Text[element.dataset.letter]));
    element.innerHTML = html;
    element.dataset.key = letter;
  }
}

export class Languages {
  constructor(engine, mainWindow) {
    this.engine = engine;
    this.mainWindow = mainWindow;
    this.codes = engine.languageCodes();
    this.items = [...document.querySelectorAll('[data-language]')];
    for (const item of this.items) item.addEventListener('click', () => this.choose(Number(item.dataset.language)));
    const at = this.codes.indexOf(remembered());
    if (at > 0) this.show(at);
  }

  get current() {
    return this.codes[this.chosen ?? 0];
  }

  // Chosen in the menu: shown, and kept for the next visit.
  choose(index) {
    if (!this.show(index)) return;
    remember(this.codes[index]);
  }

  show(index) {
    if (!this.engine.chooseLanguage(index)) return false;
    this.chosen = index;
    for (const item of this.items) item.setAttribute('aria-checked', String(Number(item.dataset.language) === index));
    const { menu, controls } = this.engine.windowParts();
    showMenuTexts(menu);
    showClientTexts(controls);
    showPageTexts(this.engine, this.codes[index]);
    this.mainWindow.showTextsInLanguage();
    this.setups?.showTextsInLanguage();
    return true;
  }
}
