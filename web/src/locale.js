// The user's way of writing numbers: Latin digits, as the core writes the readouts, with the
// separators of the user's language.

// A separator ('decimal' or 'group') as the user's language writes 12345.5.
function separatorOf(language, type) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(12345.5).find((p) => p.type === type);
    return part ? part.value : null;
  } catch {
    return null;
  }
}

// The user's decimal separator, as their language writes 1.5.
export function decimalSeparatorOf(language) {
  return separatorOf(language, 'decimal') ?? '.';
}

// A formatter of numbers with Intl's options: Latin digits wherever the language would use others
// (Arabic, Persian), so that a reading looks as the readouts do, with the language's separators.
export function latinDigitsFormat(language, options) {
  const format = new Intl.NumberFormat(language, { ...options, numberingSystem: 'latn' });
  const own = { decimal: decimalSeparatorOf(language), group: separatorOf(language, 'group') };
  return (value) =>
    format
      .formatToParts(value)
      .map(({ type, value: text }) => (type in own && own[type] !== null ? own[type] : text))
      .join('');
}
