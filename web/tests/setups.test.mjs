// Set-ups in the page: a link's set-up, read when the page opens and when its address changes,
// leaves the window as the same controls set by hand would, frame for frame; a set-up that
// cannot be read says why and changes nothing; Copy link gives the page's own address with the
// set-up; a lesson sets its set-up and shows its panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { distDir, newContext, openPage, serve, singleFile, stopClock } from './browser.mjs';

let server;
let browser;
before(async () => {
  server = await serve(distDir);
  ({ browser } = await newContext());
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A page at the address in a context of its own (its own clipboard grant and history), its
// frame clock stopped.
async function pageAt(url) {
  const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(server.url).origin });
  await stopClock(context);
  return openPage(context, url);
}

// What a person sees of the window: readouts, controls, speed, sounds, graph, state, pictures.
const seen = (page) =>
  page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const hash = (id) => {
      const c = $(id);
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let h = 0;
      for (let i = 0; i < data.length; i++) h = (Math.imul(h, 31) + data[i]) | 0;
      return h;
    };
    const checked = (id) => $(id).getAttribute('aria-checked');
    return {
      readouts: ['Label2', 'Label4', 'Label9'].map((id) => $(id).textContent),
      sliders: ['suwakv1', 'suwakv2', 'suwakf'].map((id) => $(id).value),
      option: document.querySelector('input[name="option"]:checked')?.id,
      speed: ['speed1Action', 'speed2Action', 'speed4Action'].map(checked),
      sounds: ['emittedToneAction', 'receivedToneAction', 'pulseClicksAction'].map(checked),
      graph: !$('frequencyGraph').hidden,
      state: globalThis.sonicle2.engine.controlState,
      interval: globalThis.sonicle2.engine.frameInterval,
      pictures: ['wykres1', 'wykres2', 'wykres3'].map(hash),
    };
  });

async function choose(page, ...items) {
  await page.click('#toolsMenu');
  for (const item of items) await page.click(`#${item}`);
}

// The same set-up by hand: sliders, option, speed, graph, then Start where it starts at once.
async function setByHand(page, { source, receiver, frequency, option, speed, graph, start }) {
  await page.locator('#suwakv1').fill(String(source));
  await page.locator('#suwakv2').fill(String(receiver));
  await page.locator('#suwakf').fill(String(frequency));
  await page.locator(`#Opcje1Item${option}`).check();
  if (speed !== 1) await choose(page, 'speedMenu', `speed${speed}Action`);
  if (graph) await choose(page, 'frequencyGraphAction');
  if (start) await page.click('#Start1');
}

const kRuns = [
  {
    setup: 'v=1&option=approaching&source=0.5&receiver=0.1&frequency=1.25&speed=1/4',
    byHand: { source: 5, receiver: 1, frequency: 28, option: 0, speed: 4, graph: false, start: false },
  },
  {
    setup: 'receiver=-0.6&option=receding&source=-0.2&frequency=2.00&graph=1',
    byHand: { source: -2, receiver: -6, frequency: 40, option: 1, speed: 1, graph: true, start: false },
  },
  {
    setup: 'source=-0.3&receiver=0.2&start=1&speed=1/2',
    byHand: { source: -3, receiver: 2, frequency: 20, option: 2, speed: 2, graph: false, start: true },
  },
];

test("a link's set-up, at opening or as the address changes, is the controls set by hand, frame for frame", async () => {
  for (const { setup, byHand } of kRuns) {
    const opened = await pageAt(`${server.url}#${setup}`);
    const changed = await pageAt(server.url);
    await changed.evaluate((hash) => {
      location.hash = hash;
    }, setup);
    await changed.waitForFunction(() => document.getElementById('suwakv1').value !== '0');
    const hand = await pageAt(server.url);
    await setByHand(hand, byHand);
    const expected = await seen(hand);
    assert.deepEqual(await seen(opened), expected, `${setup}: opened`);
    assert.deepEqual(await seen(changed), expected, `${setup}: address changed`);
    for (let i = 0; i < 3; i++) {
      for (const page of [opened, changed, hand]) {
        if (!byHand.start && i === 0) await page.click('#Start1');
        await page.clock.runFor(40 * 20);
      }
      const frame = await seen(hand);
      assert.deepEqual(await seen(opened), frame, `${setup}: opened, frame ${i}`);
      assert.deepEqual(await seen(changed), frame, `${setup}: address changed, frame ${i}`);
    }
    for (const page of [opened, changed, hand]) assert.deepEqual(page.errors, []);
  }
});

test('a set-up that cannot be read is named in a box, and nothing is applied', async () => {
  const page = await pageAt(`${server.url}#option=receding&source=0.33`);
  await page.waitForSelector('#setupBox[open]');
  assert.equal(
    await page.textContent('#setupBoxText'),
    'This set-up cannot be used: source takes -0.6 to 0.6 in steps of 0.1, not "0.33" (the nearest is 0.3).',
  );
  await page.click('#setupBox button');
  const after = await seen(page);
  assert.deepEqual([after.sliders, after.option], [['0', '0', '20'], 'Opcje1Item2']);

  // While a run is in progress the set-up waits: it says so and changes nothing.
  await page.click('#Start1');
  await page.evaluate(() => {
    location.hash = 'source=0.1';
  });
  await page.waitForSelector('#setupBox[open]');
  assert.match(await page.textContent('#setupBoxText'), /^A run is in progress/);
  await page.click('#setupBox button');
  assert.equal((await seen(page)).sliders[0], '0');
  assert.deepEqual(page.errors, []);
});

test("Copy link gives the page's own address with the set-up, served or from a file", async () => {
  const page = await pageAt(`${server.url}#option=approaching&source=0.4`);
  await page.locator('#suwakf').fill('30');
  await choose(page, 'copyLinkAction');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, `${server.url}#v=1&option=approaching&source=0.4&receiver=0&frequency=1.33`);
  // The desktop's clipboard items are the desktop's alone.
  assert.equal(await page.$('#copySetupAction'), null);
  assert.equal(await page.$('#pasteSetupAction'), null);

  const file = pathToFileURL(singleFile).href;
  const single = await pageAt(`${file}#receiver=-0.5&graph=1`);
  const shown = await seen(single);
  assert.deepEqual([shown.sliders, shown.graph], [['0', '-5', '20'], true]);
  assert.equal(
    await single.evaluate(() => globalThis.sonicle2.setups.link()),
    `${file}#v=1&option=both&source=0&receiver=-0.5&frequency=1.00&graph=1`,
  );
});

test('a lesson sets its set-up and shows its question and predictions until closed', async () => {
  const page = await pageAt(server.url);
  await choose(page, 'lessonsMenu', 'lesson4Action');
  const shown = await seen(page);
  assert.deepEqual([shown.sliders, shown.option, shown.graph], [['5', '0', '20'], 'Opcje1Item2', true]);
  assert.equal(await page.isVisible('#lessonPanel'), true);
  assert.equal(await page.textContent('#lessonTitle'), '4 The source passes by, as a siren does');
  assert.match(
    await page.textContent('#lessonText'),
    /\n\nWhat the formula predicts:\nemitted: 1\.00 f0\nreceived while they come closer: 2\.00 f0\nreceived while they move apart: 0\.67 f0$/,
  );
  // While the run goes, no lesson can be chosen; the panel stays until its button closes it.
  await page.click('#Start1');
  assert.equal(await page.isDisabled('#lesson1Action'), true);
  await page.click('#lessonPanel .close');
  assert.equal(await page.isVisible('#lessonPanel'), false);
  assert.deepEqual(page.errors, []);
});
