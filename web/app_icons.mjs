// The installed page's icons, drawn from the program's own icon (the XPM the desktop program
// compiles in, src/app/resources/sonicle2_icon.xpm, itself drawn by tools/draw_resources.py):
// each of its pixels becomes a square of the icon's size over 32, so the icon stays as sharp as
// the desktop's.
import { readFileSync } from 'node:fs';
import { encodePng } from './png.mjs';

// { width, height, rgba } of an XPM image with one character a pixel and #RRGGBB colours.
export function readXpm(text) {
  const lines = [...text.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
  const [width, height, colours, perPixel] = lines[0].split(/\s+/).map(Number);
  if (perPixel !== 1) throw new Error('XPM: one character a pixel only');
  const palette = new Map();
  for (const line of lines.slice(1, 1 + colours)) {
    const found = /^(.)\s+c\s+#([0-9A-Fa-f]{6})$/.exec(line);
    if (!found) throw new Error(`XPM: cannot read the colour '${line}'`);
    palette.set(found[1], [0, 2, 4].map((at) => parseInt(found[2].slice(at, at + 2), 16)));
  }
  const rows = lines.slice(1 + colours, 1 + colours + height);
  if (rows.length !== height || rows.some((row) => row.length !== width)) throw new Error('XPM: rows of the wrong size');
  const rgba = Buffer.alloc(width * height * 4);
  rows.forEach((row, y) =>
    [...row].forEach((c, x) => {
      if (!palette.has(c)) throw new Error(`XPM: no colour for '${c}'`);
      rgba.set([...palette.get(c), 255], (y * width + x) * 4);
    }),
  );
  return { width, height, rgba };
}

// The image scaled by a whole factor, each pixel a factor x factor square.
export function scaledUp({ width, height, rgba }, factor) {
  const out = Buffer.alloc(width * factor * height * factor * 4);
  for (let y = 0; y < height * factor; y++)
    for (let x = 0; x < width * factor; x++)
      rgba.copy(out, (y * width * factor + x) * 4, (Math.floor(y / factor) * width + Math.floor(x / factor)) * 4, (Math.floor(y / factor) * width + Math.floor(x / factor)) * 4 + 4);
  return { width: width * factor, height: height * factor, rgba: out };
}

// [{ file, size, png }] for the sizes asked, each a whole multiple of the icon's.
export function appIcons(xpmPath, sizes) {
  const icon = readXpm(readFileSync(xpmPath, 'latin1'));
  return sizes.map((size) => {
    if (size % icon.width !== 0 || icon.width !== icon.height) throw new Error(`icon: ${size} is no multiple of ${icon.width}`);
    const { width, height, rgba } = scaledUp(icon, size / icon.width);
    return { file: `icon-${size}.png`, size, png: encodePng(width, height, rgba) };
  });
}
