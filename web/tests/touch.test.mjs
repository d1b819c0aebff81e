// The page on phones and tablets, driven by touch alone: it fills the screen without a sideways
// scroll, every control is large enough for a finger, a run is started, a slider dragged, a
// chart's reading shown by a tap, the Help and graph windows opened and closed; turned, it fits
// again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controlState, freshPages } from './browser.mjs';

const openFreshPage = freshPages();

const kDevices = {
  'phone 390 x 844 at 3': { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  'tablet 768 x 1024 at 2': { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
  'tablet 1024 x 768 at 1': { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 },
};

const openOn = (device) => openFreshPage({ ...kDevices[device], isMobile: true, hasTouch: true });

// Touches through the browser's own input, as a finger makes them: pointer events of type touch.
async function fingers(page) {
  const session = await page.context().newCDPSession(page);
  const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async drag([x0, y0], [x1, y1], steps = 8) {
      await touch('touchStart', [{ x: x0, y: y0 }]);
      for (let i = 1; i <= steps; i++)
        await touch('touchMove', [{ x: x0 + ((x1 - x0) * i) / steps, y: y0 + ((y1 - y0) * i) / steps }]);
      await touch('touchEnd', []);
    },
  };
}

// How the window fits the view: the share of the view's width and height it covers, and whether
// the page scrolls sideways.
const fitting = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('Form1').getBoundingClientRect();
    const view = document.documentElement;
    return {
      width: box.width / view.clientWidth,
      height: Math.min(box.height, innerHeight) / innerHeight,
      scrollsSideways: view.scrollWidth > view.clientWidth,
    };
  });

async function assertFills(page, what) {
  const { width, height, scrollsSideways } = await fitting(page);
  assert.ok(width >= 0.9 || height >= 0.9, `${what}: covers ${width.toFixed(2)} of the width, ${height.toFixed(2)} of the height`);
  assert.equal(scrollsSideways, false, `${what}: no sideways scroll`);
}

// Each control's box, scrolled into view, and whether a tap at its middle reaches it (a control
// of an option is reached through its label): [name, width, height, reached] for those smaller
// than a finger or covered.
const tooSmallForAFinger = (page, selector) =>
  page.evaluate((selector) => {
    const bad = [];
    for (const control of document.querySelectorAll(selector)) {
      if (!control.checkVisibility()) continue;
      const target = control.closest('label') ?? control;
      target.scrollIntoView({ block: 'center' });
      const box = target.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      const reached = target.contains(hit);
      // A size scaled down by the window's scale and up again may miss 44 by a rounding.
      if (box.width < 43.99 || box.height < 43.99 || !reached)
        bad.push([control.id || control.textContent, Math.round(box.width), Math.round(box.height), reached]);
    }
    scrollTo(0, 0);
    return bad;
  }, selector);

const kWindowControls = '.menubar > button, .dropdown > button, .options input, .slider';

for (const device of Object.keys(kDevices)) {
  test(`${device}: fills the screen, every control a finger's size, menus included`, async () => {
    const page = await openOn(device);
    await assertFills(page, device);
    assert.deepEqual(await tooSmallForAFinger(page, kWindowControls), [], 'the window');
    await page.locator('#toolsMenu').tap();
    assert.deepEqual(await tooSmallForAFinger(page, '#toolsMenu + .menu > button, #toolsMenu + .menu > .submenu > button'), []);
    await page.locator('#lessonsMenu').tap();
    assert.deepEqual(await tooSmallForAFinger(page, '#lessonsMenu + .menu > button'), [], 'Lessons');
    await page.locator('#speedMenu').tap();
    assert.deepEqual(await tooSmallForAFinger(page, '#speedMenu + .menu > button'), [], 'Speed');
    await page.locator('#speed2Action').tap();
    assert.equal(await page.locator('#speed2Action').getAttribute('aria-checked'), 'true', 'a tap chooses');
    assert.equal(await page.locator('#toolsMenu + .menu').isVisible(), false, 'and closes the menu');
    await page.locator('#Pomoc1').tap();
    assert.deepEqual(await tooSmallForAFinger(page, '#Pomoc1 + .menu > button'), [], 'Help');
    await page.locator('#Pomoc1').tap();

    // A lesson's panel, closed by its button.
    await page.locator('#toolsMenu').tap();
    await page.locator('#lessonsMenu').tap();
    await page.locator('#lesson1Action').tap();
    const panel = page.locator('#lessonPanel');
    await panel.waitFor({ state: 'visible' });
    assert.deepEqual(await tooSmallForAFinger(page, '#lessonPanel .close'), [], "the lesson panel's close button");
    await panel.locator('.close').tap();
    assert.equal(await panel.isVisible(), false, 'the lesson panel closed');

    // Start's question, and Exit's Start again.
    await page.locator('#suwakv1').fill('3');
    await page.locator('#suwakv2').fill('-3');
    await page.locator('#Opcje1Item0').tap();
    assert.equal(await page.locator('#Opcje1Item0').isChecked(), true, 'a tap on an option chooses it');
    await page.locator('#Start1').tap();
    await page.locator('#questionBox').waitFor({ state: 'visible' });
    assert.deepEqual(await tooSmallForAFinger(page, '#questionBox button'), [], 'Yes and No');
    await page.locator('#questionBox button[value="no"]').tap();
    await page.locator('#Koniec1').tap();
    assert.deepEqual(await tooSmallForAFinger(page, '#startAgain'), [], 'Start again');
    assert.deepEqual(page.errors, []);
  });

  test(`${device}: a run by touch alone: a slider dragged, Start, a chart's reading, Help and the graph`, async () => {
    const page = await openOn(device);
    const finger = await fingers(page);
    // A drag from the thumb to the slider's right end sets its highest value; the page stays put.
    const slider = page.locator('#suwakv1');
    await slider.scrollIntoViewIfNeeded();
    const before = await page.evaluate(() => scrollY);
    const box = await slider.boundingBox();
    const middle = box.y + box.height / 2;
    await finger.drag([box.x + box.width / 2, middle], [box.x + box.width + 30, middle + 40]);
    assert.equal(await slider.inputValue(), '6', 'dragged to the end, and past it');
    assert.equal(await page.evaluate(() => scrollY), before, 'the drag scrolled nothing');
    assert.match(await page.locator('#Label2').textContent(), /^0.6/, 'the readout follows');
    await finger.drag([box.x + box.width - 5, middle], [box.x + box.width / 2, middle]);
    assert.equal(await slider.inputValue(), '0', 'back to the middle');
    await finger.drag([box.x + box.width / 2, middle], [box.x + box.width * 0.75, middle]);
    const dragged = Number(await slider.inputValue());
    assert.ok(dragged >= 2 && dragged <= 4, `a quarter of the way right: ${dragged}`);

    await page.locator('#Start1').tap();
    assert.equal(await controlState(page), 1, 'running');
    await page.clock.runFor(20 * 300);

    // A tap on a mark of the emitted chart shows its reading; a second tap hides it; a tap
    // elsewhere hides it too.
    const chart = page.locator('#wykres2');
    await chart.scrollIntoViewIfNeeded();
    const mark = await chart.evaluate((canvas) => {
      const { engine } = globalThis.sonicle2;
      for (let row = 0; row < canvas.height; row++) {
        const reading = engine.chartReading(0, row);
        if (reading !== null) {
          const box = canvas.getBoundingClientRect();
          return { reading, x: box.left + box.width / 2, y: box.top + ((row + 0.5) * box.height) / canvas.height };
        }
      }
      return null;
    });
    assert.notEqual(mark, null, 'the chart has a mark');
    const tip = page.locator('#chartReading');
    await page.touchscreen.tap(mark.x, mark.y + 3);
    assert.equal(await tip.isVisible(), true, 'a tap beside the mark shows its reading');
    assert.equal(await tip.textContent(), mark.reading);
    const tipBox = await tip.boundingBox();
    assert.ok(tipBox.y + tipBox.height <= mark.y - 22 || tipBox.y >= mark.y + 22, 'the finger hides no part of it');
    await page.touchscreen.tap(mark.x, mark.y);
    assert.equal(await tip.isVisible(), false, 'a second tap hides it');
    await page.touchscreen.tap(mark.x, mark.y);
    assert.equal(await tip.isVisible(), true, 'a third shows it again');
    const readout = await page.locator('#Label5').boundingBox();
    await page.touchscreen.tap(readout.x + 2, readout.y + 2);
    assert.equal(await tip.isVisible(), false, 'a tap elsewhere hides it');

    // Help: within the screen, closed by its OK button, which a finger can hit.
    await page.locator('#Pomoc1').tap();
    await page.locator('#Opisprogramu1').tap();
    const help = page.locator('dialog.help');
    await help.waitFor({ state: 'visible' });
    await assertWithinView(page, help.locator('.help-client'), 'Contents, all of it');
    assert.deepEqual(await tooSmallForAFinger(page, 'dialog.help .ok'), [], 'its OK button');
    await help.locator('.ok').tap();
    await help.waitFor({ state: 'detached' });

    // The graph: within the screen, closed by its close button.
    await page.locator('#toolsMenu').tap();
    await page.locator('#frequencyGraphAction').tap();
    const graph = page.locator('#frequencyGraph');
    await graph.waitFor({ state: 'visible' });
    await assertWithinView(page, graph, 'the graph');
    assert.deepEqual(await tooSmallForAFinger(page, '#frequencyGraph .close'), [], 'its close button');
    await graph.locator('.close').tap();
    assert.equal(await graph.isVisible(), false, 'closed');
    assert.equal(await controlState(page), 1, 'the run went on throughout');
    assert.deepEqual(page.errors, []);
  });
}

async function assertWithinView(page, locator, what) {
  const box = await locator.boundingBox();
  const view = await page.evaluate(() => [document.documentElement.clientWidth, innerHeight]);
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= view[0] + 0.5 && box.y + box.height <= view[1] + 0.5,
    `${what} lies within the view: ${JSON.stringify(box)} in ${view}`);
}

test('turned, the page fits the screen again at once, and back', async () => {
  for (const [device, turned] of [
    ['phone 390 x 844 at 3', { width: 844, height: 390 }],
    ['tablet 768 x 1024 at 2', { width: 1024, height: 768 }],
  ]) {
    const page = await openOn(device);
    const upright = kDevices[device].viewport;
    const layouts = [];
    for (const size of [turned, upright]) {
      await page.setViewportSize(size);
      await assertFills(page, `${device} turned to ${size.width} x ${size.height}`);
      assert.deepEqual(await tooSmallForAFinger(page, kWindowControls), [], `${size.width} x ${size.height}`);
      layouts.push(await page.locator('#Form1').getAttribute('class'));
    }
    if (upright.width < 600) assert.notEqual(layouts[0], layouts[1], `${device}: the charts go beside the scene turned`);
    // A Help window open while the screen turns fits it again.
    await page.locator('#Pomoc1').tap();
    await page.locator('#Oprogramie1').tap();
    const client = page.locator('dialog.help .help-client');
    for (const size of [turned, upright]) {
      await page.setViewportSize(size);
      await assertWithinView(page, client, `About at ${size.width} x ${size.height}`);
    }
    await page.locator('dialog.help .ok').tap();
    assert.deepEqual(page.errors, []);
  }
});

test('the sound starts on the tap that chooses it, and plays again back from the background', { timeout: 60_000 }, async () => {
  const page = await openOn('phone 390 x 844 at 3');
  await page.locator('#toolsMenu').tap();
  await page.locator('#emittedToneAction').tap();
  const audioState = () =>
    page.evaluate(async () => {
      const sound = globalThis.sonicle2.mainWindow.sound;
      await sound.opening;
      // The state changes a moment after resume() is asked for (the page's timers stand still).
      if (sound.context.state !== 'running')
        await new Promise((changed) => sound.context.addEventListener('statechange', changed, { once: true }));
      return sound.context.state;
    });
  assert.equal(await audioState(), 'running', 'chosen by a tap');
  // As a phone does when the page goes to the background: the audio is suspended.
  await page.evaluate(() => globalThis.sonicle2.mainWindow.sound.context.suspend());
  assert.equal(await page.evaluate(() => globalThis.sonicle2.mainWindow.sound.context.state), 'suspended');
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  assert.equal(await audioState(), 'running', 'back in front');
  assert.deepEqual(page.errors, []);
});
