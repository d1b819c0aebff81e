// The page draws the desktop's pixels: for the renderer's table of runs, the canvases after N
// ticks hash to what the desktop renderer's pictures hash to (recorded by its own test).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { openPage, sharedBrowser } from './browser.mjs';
import { pictureHash } from './fnv.mjs';

const fixture = fileURLToPath(new URL('../../tests/render/fixtures/run_picture_hashes.txt', import.meta.url));

// The same runs as the renderer's test: velocities, frequency, option.
const kRuns = {
  'at-rest': [0, 0, 40, 2],
  passing: [5, -3, 30, 2],
  approaching: [6, 6, 20, 0],
  receding: [-4, 6, 25, 1],
  'source-faster': [-6, -1, 33, 0],
};

const expected = new Map();
for (const line of readFileSync(fixture, 'utf8').split('\n').filter(Boolean)) {
  const [name, tick, ...hashes] = line.split(' ');
  if (!expected.has(name)) expected.set(name, []);
  expected.get(name).push({ tick: Number(tick), hashes });
}

const shared = sharedBrowser({ clockStopped: true });

// Hashed in the page: the pixels are read as the page's own script would read them.
async function canvasHashes(page) {
  return page.evaluate((hashSource) => {
    const hash = new Function(`return ${hashSource}`)();
    return ['wykres1', 'wykres2', 'wykres3'].map((id) => {
      const canvas = document.getElementById(id);
      return hash(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    });
  }, pictureHash.toString());
}

test('every run of the table is drawn as the desktop draws it', async () => {
  assert.deepEqual([...expected.keys()].sort(), Object.keys(kRuns).sort(), 'the table and the fixture name the same runs');
  for (const [name, [source, receiver, frequency, option]] of Object.entries(kRuns)) {
    const page = await openPage(shared.context, shared.server.url);
    await page.locator('#suwakv1').fill(String(source));
    await page.locator('#suwakv2').fill(String(receiver));
    await page.locator('#suwakf').fill(String(frequency));
    await page.locator(`#Opcje1Item${option}`).check();
    if (source * receiver < 0 && option !== 2) {
      // Start would ask, and a Yes would change the option: the renderer's table starts this
      // run as it stands, so the page's module does too.
      await page.evaluate(([f, o]) => globalThis.sonicle2.engine.start(f, o), [frequency, option]);
    } else {
      await page.click('#Start1');
    }
    let done = 0;
    for (const { tick, hashes } of expected.get(name)) {
      // Past a run's end the frames go on as Resume would let them; the window's own frame
      // function draws each one.
      await page.evaluate((n) => {
        for (let i = 0; i < n; i++) globalThis.sonicle2.mainWindow.tick();
      }, tick - done);
      done = tick;
      assert.deepEqual(await canvasHashes(page), hashes, `${name} after ${tick} ticks: scene, emitted, received`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
