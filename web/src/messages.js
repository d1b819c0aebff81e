// The two message boxes of Start, shown modally: the page behind them cannot be used until the
// user answers, but its frames go on. A button's underlined letter answers, with Alt or without,
// as in the desktop's message boxes.
import { accessLetter } from './menus.js';

function answerByLetter(event) {
  if (event.ctrlKey || event.metaKey) return;
  const letter = accessLetter(event);
  const button = letter && event.currentTarget.querySelector(`button[data-key="${letter}"]`);
  if (!button) return;
  event.preventDefault();
  event.stopPropagation();
  button.click();
}

function showModal(id, text, title) {
  const dialog = document.getElementById(id);
  dialog.querySelector('p').textContent = text;
  if (title !== undefined) dialog.querySelector('.title').textContent = title;
  dialog.returnValue = '';
  dialog.addEventListener('keydown', answerByLetter);
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener(
      'close',
      () => {
        dialog.removeEventListener('keydown', answerByLetter);
        resolve(dialog.returnValue);
      },
      { once: true },
    );
  });
}

// A message with OK, under its own title where one is given.
export async function tell(id, text, title) {
  await showModal(id, text, title);
}

// A question with Yes and No; Escape answers No. Resolves to true for Yes.
export async function ask(id, text) {
  return (await showModal(id, text)) === 'yes';
}
