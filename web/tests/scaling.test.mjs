// How far the window is scaled: with a mouse, a whole number of screen pixels per window pixel,
// the most that fits, at least one; on a touch screen, that where it fills most of the view, else
// what fits; and where the parts flow instead.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { layoutFor, touchScale, wholePixelScale } from '../src/scaling.js';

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

test('on a touch screen the window keeps whole pixels where they fill most of the view, else it fits', () => {
  // view width, height, device pixel ratio -> CSS scale (window 794 x 570)
  const cases = [
    [1588, 1140, 1, 2], // exactly twice the window: whole pixels fill it
    [1700, 1300, 1, 2], // 2 fill 93 % of the width: kept
    [1300, 1000, 1, 1300 / 794], // 1 would fill 61 %: fitted to the width
    [1024, 768, 2, 1024 / 794], // 2 screen pixels a pixel would fill 78 %: fitted
    [700, 500, 1, 500 / 570], // too small: shrunk to fit, not cut off
    [390, 844, 3, 390 / 794], // a phone: fitted to its width
  ];
  for (const [width, height, ratio, scale] of cases)
    assert.equal(touchScale(width, height, 794, 570, ratio), scale, `${width} x ${height} at ${ratio}`);
});

test('the parts flow on a narrow view and on a touch screen too small for fingers on the desktop layout', () => {
  // view width, height, touch -> layout
  const cases = [
    [1280, 900, false, 'desktop'],
    [700, 500, false, 'desktop'], // a small desktop window scrolls, as it always has
    [599, 900, false, 'flow'],
    [390, 844, true, 'flow'],
    [844, 390, true, 'wide'],
    [768, 1024, true, 'wide'],
    [1024, 768, true, 'wide'],
    [3840, 2160, true, 'desktop'], // a large touch screen: even a 14-pixel slider grows past a finger
    [2560, 1600, true, 'wide'], // 2.8 times: the menu bar's items would, the sliders would not
  ];
  for (const [width, height, touch, layout] of cases)
    assert.equal(layoutFor(width, height, 794, 570, touch), layout, `${width} x ${height}${touch ? ', touch' : ''}`);
});
