// How far the window is scaled: a whole number of screen pixels per window pixel, the most that
// fits, at least one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { wholePixelScale } from '../src/scaling.js';

test('the window is scaled by whole screen pixels', () => {
  // view width, height, device pixel ratio -> CSS scale (window 794 x 570)
  const cases = [
    [1280, 800, 1, 1], // a laptop at 100 %: laid out as the desktop window
    [900, 700, 1, 1],
    [700, 500, 1, 1], // too small: never below one screen pixel a pixel
    [1920, 1200, 1.5, 2], // 3.16 screen pixels a pixel would fit: 3 do, a CSS scale of 2
    [1280, 800, 1.5, 2 / 1.5], // 1.5 would blur a pixel over two: 2 screen pixels it is
    [1024, 768, 2, 1], // a tablet: 2 screen pixels a pixel, laid out at 100 %
    [3840, 2160, 1, 3], // a 4K projector
    [1588, 1140, 1, 2], // exactly twice the window
    [390, 844, 3, 1 / 3], // a phone: one screen pixel a pixel
  ];
  for (const [width, height, ratio, scale] of cases)
    assert.equal(wholePixelScale(width, height, 794, 570, ratio), scale, `${width} x ${height} at ${ratio}`);
});
