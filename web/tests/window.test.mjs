// The page's main window as a user drives it: the menu's and the settings' states through a
// run, Start's two messages, the readouts in two languages, the tools and Exit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { controlState as state, freshPages, sceneHash } from './browser.mjs';

const openFreshPage = freshPages();

// A page whose frame clock moves only when the test says (page.clock.runFor).
const freshPage = (locale = 'en-US') => openFreshPage({ locale, acceptDownloads: true });

async function setRun(page, source, receiver, frequency, option) {
  await page.locator('#suwakv1').fill(String(source));
  await page.locator('#suwakv2').fill(String(receiver));
  await page.locator('#suwakf').fill(String(frequency));
  await page.locator(`#Opcje1Item${option}`).check();
}

// What can be reached: Start, Pause, Resume, Step, the settings.
async function reachable(page) {
  return page.evaluate(() => {
    const on = (id) => !document.getElementById(id).disabled;
    const settings = ['Opcje1', 'suwakv1', 'suwakv2', 'suwakf'].map(on);
    if (new Set(settings).size !== 1) throw new Error(`settings disagree: ${settings}`);
    return [on('Start1'), on('Pauza1'), on('Kontynuacja1'), on('stepAction'), settings[0]];
  });
}

test('the menu and the settings follow a run from Start to its end and beyond', async () => {
  const page = await freshPage();
  await setRun(page, 6, 0, 20, 0);
  //                                    Start  Pause  Resume Step   settings
  assert.deepEqual(await reachable(page), [true, false, false, false, true], 'before Start');
  await page.keyboard.press('Alt+s');
  assert.deepEqual(await reachable(page), [false, true, true, false, false], 'running');
  const atStart = await sceneHash(page);
  await page.clock.runFor(20 * 10);
  assert.notEqual(await sceneHash(page), atStart, 'the frames go on');

  await page.click('#Pauza1');
  assert.deepEqual(await reachable(page), [false, true, true, true, false], 'paused');
  const paused = await sceneHash(page);
  await page.clock.runFor(20 * 10);
  assert.equal(await sceneHash(page), paused, 'no frame while paused');
  await page.keyboard.press('F8');
  assert.notEqual(await sceneHash(page), paused, 'F8 draws one frame');

  await page.click('#Kontynuacja1');
  assert.deepEqual(await reachable(page), [false, true, true, false, false], 'resumed');
  // The source crosses the track at 0.6 pixels a frame: the run ends within 1000 frames.
  await page.clock.runFor(20 * 1000);
  assert.equal(await state(page), 3);
  assert.deepEqual(await reachable(page), [true, true, true, true, true], 'ended');
  await page.click('#Kontynuacja1');
  assert.deepEqual(await reachable(page), [true, true, true, false, true], 'resumed after the end');
  assert.deepEqual(page.errors, []);
});

test("Start's messages are modal and say what the desktop says", async () => {
  const page = await freshPage();
  await setRun(page, 3, 3, 20, 2);
  await page.click('#Start1');
  const error = page.locator('#errorBox');
  await assert.doesNotReject(error.waitFor({ state: 'visible' }));
  assert.equal(await error.locator('.title').textContent(), 'Error');
  assert.equal(
    await error.locator('p').textContent(),
    'V source = V receiver and Option = approaching and recedind. Change velocity or option.',
  );
  await assert.rejects(page.click('#Pauza1', { timeout: 300 }), 'the window behind cannot be used');
  await page.keyboard.press('Enter');
  await error.waitFor({ state: 'hidden' });
  assert.equal(await state(page), 0, 'refused: nothing started');

  await setRun(page, 3, -2, 20, 0);
  const question = page.locator('#questionBox');
  for (const [answer, running] of [['Escape', false], ['No', false], ['Yes', true]]) {
    await page.click('#Start1');
    await question.waitFor({ state: 'visible' });
    assert.equal(await question.locator('.title').textContent(), 'Information');
    assert.equal(
      await question.locator('p').textContent(),
      'V source and V receiver with opposite signs. The only option: approaching and receding. Continue ?',
    );
    if (answer === 'Escape') await page.keyboard.press('Escape');
    else await question.locator(`button[value="${answer.toLowerCase()}"]`).click();
    await question.waitFor({ state: 'hidden' });
    assert.equal((await state(page)) === 1, running, `after ${answer}`);
    assert.equal(await page.locator('#Opcje1Item2').isChecked(), running, `the option after ${answer}`);
  }
  assert.deepEqual(page.errors, []);
});

test('the readouts and the chart readings are written as the user writes numbers, and a reading stays in the view', async () => {
  // Arabic and Persian: Latin digits, as the core writes the readouts, with their own separator.
  for (const [locale, point] of [['en-US', '.'], ['de-DE', ','], ['ar-EG', '\u066b'], ['fa-IR', '\u066b']]) {
    const page = await freshPage(locale);
    const readouts = () => page.evaluate(() => ['Label2', 'Label4', 'Label9'].map((id) => document.getElementById(id).textContent));
    assert.deepEqual(await readouts(), ['0 [V wave]', '0 [V wave]', `1${point}00 [f0]`], locale);
    await setRun(page, 5, -3, 30, 2);
    assert.deepEqual(await readouts(), [`0${point}5 [v fali]`, `-0${point}3 [v fali]`, `1${point}33 [f0]`], locale);
    assert.equal(await page.locator('#Label2').getAttribute('aria-label'), `Source velocity: 0${point}5 [v fali]`);

    // The first arrival of this run comes at 36.2 time units (tick 362).
    await page.click('#Start1');
    await page.clock.runFor(20 * 365);
    await page.locator('#wykres3').hover({ position: { x: 30, y: 2 } });
    const tip = page.locator('#chartReading');
    await tip.waitFor({ state: 'visible' });
    assert.match(await tip.textContent(), new RegExp(`^Pulse 0, received at 36\\${point}20 time units after Start\\n`), locale);
    assert.match(await tip.textContent(), /^[^\u0660-\u0669\u06f0-\u06f9]*$/, `${locale}: Latin digits only`);
    // Pointed at near the window's right edge, the reading is drawn to the pointer's left.
    const box = await tip.boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 900 && box.y + box.height <= 700, `${locale}: ${JSON.stringify(box)}`);
    await page.locator('#wykres1').hover();
    await tip.waitFor({ state: 'hidden' });
  }
});

test('Speed changes only the time between frames, and the run data saved is the core\'s', async (t) => {
  const frames = async (divisor, ms) => {
    const page = await freshPage();
    await setRun(page, 5, -3, 30, 2);
    await page.click('#toolsMenu');
    await page.click('#speedMenu');
    await page.click(`#speed${divisor}Action`);
    await page.click('#Start1');
    await page.clock.runFor(ms);
    return [page, await sceneHash(page)];
  };
  const [, full] = await frames(1, 20 * 50);
  const [, half] = await frames(2, 40 * 50);
  const [page, halfTooEarly] = await frames(2, 20 * 50);
  assert.equal(half, full, 'at 1/2x the 50th frame comes after twice the time');
  assert.notEqual(halfTooEarly, full);

  // To the end of the run, then saved: its arrivals are the trace tool's, to a tenth.
  assert.equal(await page.locator('#saveRunDataAction').isDisabled(), false);
  await page.clock.runFor(40 * 2000);
  assert.equal(await state(page), 3);
  await page.click('#toolsMenu');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveRunDataAction')]);
  assert.equal(download.suggestedFilename(), 'sonicle2-run_source0.5c_receiver-0.3c_1.33f0_approaching-and-receding.csv');
  const csv = readFileSync(await download.path(), 'utf8').trim().split('\n');
  const header = csv[0].split(',');
  const kind = header.indexOf('kind');
  const time = header.indexOf('time');
  assert.ok(kind >= 0 && time >= 0, `header: ${csv[0]}`);
  const received = csv.slice(1).map((row) => row.split(',')).filter((f) => f[kind] === 'received').map((f) => f[time]);

  const trace = process.env.SONICLE2_TRACE;
  if (!trace) return t.skip('SONICLE2_TRACE is not set: the arrivals are not compared');
  const arrivals = execFileSync(trace, ['--source', '5', '--receiver', '-3', '--frequency', '30', '--measure'], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line))
    .filter((event) => event.event === 'arrival')
    .map((event) => event.time.toFixed(1));
  assert.ok(arrivals.length > 10);
  assert.deepEqual(received, arrivals);
});

// The PNG that Save picture gives after 100 frames of a run, with the page open as given.
async function savedPicture(options) {
  const page = await openFreshPage({ acceptDownloads: true, ...options });
  await setRun(page, 5, -3, 30, 2);
  await page.click('#Start1');
  await page.clock.runFor(20 * 100);
  await page.click('#Pauza1');
  await page.click('#toolsMenu');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#savePictureAction')]);
  assert.equal(download.suggestedFilename(), 'sonicle2.png');
  return { page, png: readFileSync(await download.path()) };
}

test('Save picture gives the client area as a PNG with the pictures in it, the same at every scale', async () => {
  const { page, png } = await savedPicture({});
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [794, 552]);
  // Its scene is the canvas's, pixel for pixel.
  const same = await page.evaluate(async (base64) => {
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const saved = context.getImageData(8, 176, 600, 360).data;
    const scene = document.getElementById('wykres1');
    const shown = scene.getContext('2d').getImageData(0, 0, 600, 360).data;
    return saved.every((v, i) => v === shown[i]);
  }, png.toString('base64'));
  assert.ok(same);

  // Scaled by 2, and by 2/3 at a device pixel ratio of 1.5, and flowed on a phone: the texts,
  // options and sliders too are drawn at the window's own size and places.
  for (const options of [
    { viewport: { width: 1700, height: 1250 } },
    { viewport: { width: 1000, height: 760 }, deviceScaleFactor: 1.5 },
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ]) {
    const scaled = await savedPicture(options);
    const laidOut = await scaled.page.evaluate(() => {
      const window = document.getElementById('Form1');
      return window.style.transform !== '' || window.classList.contains('flow');
    });
    assert.ok(laidOut, 'laid out otherwise than the desktop window at 100 %');
    assert.ok(scaled.png.equals(png), `the picture at ${JSON.stringify(options)}`);
  }
});

test('after Exit only Start again acts, and it starts the program again', async () => {
  const page = await freshPage();
  await page.click('#Start1');
  await page.clock.runFor(20 * 10);
  await page.click('#Pauza1');
  const paused = await sceneHash(page);
  await page.click('#Koniec1');
  assert.equal(await page.locator('#stage').isVisible(), false);
  assert.equal(await page.locator('#ended').isVisible(), true);
  for (const key of ['F8', 'Alt+r', 'Alt+s', 'Alt+t', 'Alt+h']) await page.keyboard.press(key);
  await page.clock.runFor(20 * 10);
  assert.equal(await state(page), 2, 'still paused');
  assert.equal(await sceneHash(page), paused, 'no frame');
  assert.deepEqual(
    await page.evaluate(() => [globalThis.sonicle2.mainWindow.timer, document.querySelectorAll('.menu:not([hidden])').length]),
    [null, 0],
    'no clock, no menu',
  );
  await page.click('#startAgain');
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await page.locator('#Form1').isVisible(), true);
  assert.equal(await state(page), 0);
});

test('a press on a slider\'s track steps it toward the press, repeating while held', async () => {
  const page = await freshPage();
  const slider = page.locator('#suwakv1');
  const value = () => slider.evaluate((s) => Number(s.value));
  const box = await slider.boundingBox();
  const y = box.y + box.height / 2;
  // The thumb stands in the middle at 0; the track's right end is well right of it.
  await page.mouse.move(box.x + box.width - 10, y);
  await page.mouse.down();
  assert.equal(await value(), 1, 'one step at once, not a jump to the press');
  assert.equal(await page.locator('#Label2').textContent(), '0.1 [v fali]', 'the readout follows');
  await page.clock.runFor(499);
  assert.equal(await value(), 1, 'nothing more for half a second');
  await page.clock.runFor(1 + 50 * 2);
  assert.equal(await value(), 4, 'then a step every 50 ms');
  await page.mouse.up();
  await page.clock.runFor(1000);
  assert.equal(await value(), 4, 'released: no more steps');

  await page.mouse.click(box.x + 10, y);
  assert.equal(await value(), 3, 'a click left of the thumb steps down');
  // Held on the far right, the steps stop at the maximum.
  await page.mouse.move(box.x + box.width - 3, y);
  await page.mouse.down();
  await page.clock.runFor(2000);
  await page.mouse.up();
  assert.equal(await value(), 6);
  assert.equal(await slider.evaluate((s) => s === document.activeElement), true, 'the slider has the focus');
  assert.deepEqual(page.errors, []);
});

test('a view narrower than the window shows its left edge and scrolls to the rest', async () => {
  for (const [width, left] of [[600, 0], [900, 53]]) {
    const page = await openFreshPage({ viewport: { width, height: 500 } });
    assert.equal((await page.locator('#Form1').boundingBox()).x, left, `${width} wide`);
    await page.click('#Koniec1');
    assert.equal(await page.locator('#ended').isVisible(), true, `${width} wide: Exit, at the right, can be reached`);
  }
});
