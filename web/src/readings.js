// Where a chart mark's reading shows: its text is the module's (present/texts.cpp).

// Places a tooltip at a pointer as the desktop places its tooltips: below and to the right of it,
// to its left or above it where the view ends there, and never beyond the view's edges.
export function placeTooltip(tip, clientX, clientY) {
  tip.style.left = '0px';
  tip.style.top = '0px';
  tip.hidden = false;
  const { width, height } = tip.getBoundingClientRect();
  const viewWidth = document.documentElement.clientWidth;
  const viewHeight = document.documentElement.clientHeight;
  let x = clientX + 12;
  let y = clientY + 16;
  if (x + width > viewWidth) x = clientX - 4 - width;
  if (y + height > viewHeight) y = clientY - 4 - height;
  x = Math.max(0, Math.min(x, viewWidth - width));
  y = Math.max(0, Math.min(y, viewHeight - height));
  tip.style.left = `${x}px`;
  tip.style.top = `${y}px`;
}
