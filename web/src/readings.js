// The tooltip of a chart mark: which pulse it is, when, and what it measures, with numbers in
// the user's own way of writing them.
export function chartReadingText(reading, emitted, language) {
  const fixed = (digits) =>
    new Intl.NumberFormat(language, { minimumFractionDigits: digits, maximumFractionDigits: digits });
  const two = fixed(2);
  const three = fixed(3);
  let text = `Pulse ${reading.pulse}, ${emitted ? 'emitted' : 'received'} at ${two.format(reading.time)} time units after Start`;
  if (reading.sincePrevious !== null) text += `\n${two.format(reading.sincePrevious)} time units after the one before`;
  if (reading.measuredInF0 !== null) text += `\nmeasured ${three.format(reading.measuredInF0)} f0`;
  if (reading.formulaInF0 !== null) text += `\nformula ${three.format(reading.formulaInF0)} f0`;
  if (reading.spansPassing) text += '\nthe interval spans the passing: it belongs to neither side';
  return text;
}
