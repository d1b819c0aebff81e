// The two message boxes of Start, shown modally: the page behind them cannot be used until the
// user answers, but its frames go on.

function showModal(id, text) {
  const dialog = document.getElementById(id);
  dialog.querySelector('p').textContent = text;
  dialog.returnValue = '';
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
  });
}

// An error with OK.
export async function tell(id, text) {
  await showModal(id, text);
}

// A question with Yes and No; Escape answers No. Resolves to true for Yes.
export async function ask(id, text) {
  return (await showModal(id, text)) === 'yes';
}
