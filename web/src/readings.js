// The tooltip of a chart mark: which pulse it is, when, and what it measures, with numbers in
// the user's own way of writing them.
import { latinDigitsFormat } from './locale.js';

export function chartReadingText(reading, emitted, language) {
  const fixed = (digits) => latinDigitsFormat(language, { minimumFractionDigits: digits, maximumFractionDigits: digits });
  const two = fixed(2);
  const three = fixed(3);
  let text = `Pulse ${reading.pulse}, ${emitted ? 'emitted' : 'received'} at ${two(reading.time)} time units after Start`;
  if (reading.sincePrevious !== null) text += `\n${two(reading.sincePrevious)} time units after the one before`;
  if (reading.measuredInF0 !== null) text += `\nmeasured ${three(reading.measuredInF0)} f0`;
  if (reading.formulaInF0 !== null) text += `\nformula ${three(reading.formulaInF0)} f0`;
  if (reading.spansPassing) text += '\nthe interval spans the passing: it belongs to neither side';
  return text;
}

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
