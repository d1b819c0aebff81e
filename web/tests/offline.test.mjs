// The page with no network: the single sonicle2.html opened from a folder (file://), and the
// served page once it has been opened; a new build of the served page, and the served folder
// opened from disk by mistake.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { distDir, newContext, openPage, serve, singleFile, stopClock } from './browser.mjs';

const icon = readFileSync(fileURLToPath(new URL('../../src/app/resources/sonicle2.png', import.meta.url)));

// Resolves once the page's service worker is ready.
const serviceWorkerReady = (page) =>
  page.evaluate(() =>
    Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((_, reject) => setTimeout(() => reject(new Error('no service worker became ready')), 10_000)),
    ]),
  );

test('sonicle2.html from file:// plays a tone and runs a run to its end, fetching nothing', async () => {
  assert.ok(statSync(singleFile).size < 1.5 * 1024 * 1024, 'under 1.5 MB');
  const { browser, context } = await newContext({ offline: true });
  try {
    await stopClock(context);
    const fetched = [];
    context.on('request', (request) => fetched.push(request.url()));
    const url = pathToFileURL(singleFile).href;
    const page = await openPage(context, url);

    await page.locator('#suwakv1').fill('6');
    await page.locator('#suwakv2').fill('-6');
    await page.click('#toolsMenu');
    await page.click('#emittedToneAction');
    assert.equal(
      await page.evaluate(async () => {
        await globalThis.sonicle2.mainWindow.sound.opening;
        return globalThis.sonicle2.mainWindow.sound.node !== null;
      }),
      true,
      'the sound opens',
    );
    assert.equal(await page.locator('#emittedToneAction').getAttribute('aria-checked'), 'true');
    // What the page plays, caught on the audio thread (its worklet from a data: address too).
    await page.evaluate(async () => {
      const { context: audio, node } = globalThis.sonicle2.mainWindow.sound;
      const catcher = `registerProcessor('catcher', class extends AudioWorkletProcessor {
        process(inputs) { if (inputs[0][0]) this.port.postMessage(inputs[0][0].slice()); return true; } });`;
      await audio.audioWorklet.addModule(`data:text/javascript,${encodeURIComponent(catcher)}`);
      const catching = new AudioWorkletNode(audio, 'catcher', { numberOfInputs: 1, numberOfOutputs: 0 });
      node.connect(catching);
      globalThis.toneHeard = new Promise((resolve) => {
        let blocks = 0;
        catching.port.onmessage = ({ data }) => {
          if (Math.max(...data.map(Math.abs)) > 0.2) resolve(true);
          else if (++blocks > 2000) resolve(false);
        };
      });
    });
    await page.click('#Start1');
    await page.clock.runFor(20 * 10);
    assert.equal(await page.evaluate(() => globalThis.toneHeard), true, 'the emitted tone is heard');

    await page.clock.runFor(20 * 1100);
    assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 3, 'ended');
    assert.equal(await page.locator('#Start1').isDisabled(), false);
    assert.deepEqual(fetched.filter((u) => u !== url && !u.startsWith('data:')), []);
    const tabIcon = await page.locator('link[rel="icon"]').getAttribute('href');
    assert.ok(Buffer.from(tabIcon.replace(/^data:image\/png;base64,/, ''), 'base64').equals(icon), "the tab's icon is the program's");
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('the served page, once opened, opens again with the network gone, with a query too', async () => {
  const server = await serve(distDir);
  const { browser, context } = await newContext();
  try {
    const missing = [];
    context.on('response', (response) => {
      if (response.status() >= 400) missing.push(`${response.status()} ${response.url()}`);
    });
    const page = await openPage(context, server.url);
    await serviceWorkerReady(page);
    await context.setOffline(true);
    await server.close();
    // As opened again, from a link in a mail, and by its file's name.
    for (const address of ['', '?from=mail', 'index.html?x=1']) {
      await page.goto(server.url + address);
      await page.waitForSelector('html[data-ready="true"]');
      await page.click('#Start1');
      assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 1, address);
    }
    assert.deepEqual(missing, [], 'every request answered (the icon lies in the page)');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('a new build of the served page runs after two reloads, though its files look old to the HTTP cache', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sonicle2-page-'));
  cpSync(distDir, dir, { recursive: true });
  const server = await serve(dir, { lastModified: new Date(Date.now() - 60 * 24 * 3600 * 1000) });
  const { browser, context } = await newContext();
  try {
    const page = await openPage(context, server.url);
    await serviceWorkerReady(page);
    // The rebuild: another script, and a service worker whose cache has another name.
    appendFileSync(join(dir, 'sonicle2.js'), '\nglobalThis.rebuilt = true;\n');
    const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
    writeFileSync(join(dir, 'sw.js'), worker.replace(/'sonicle2-[0-9a-f]+'/, "'sonicle2-rebuilt'"));

    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    let names = [];
    for (let i = 0; i < 100 && names.join() !== 'sonicle2-rebuilt'; i++) {
      await page.waitForTimeout(100);
      names = await page.evaluate(() => caches.keys());
    }
    assert.deepEqual(names, ['sonicle2-rebuilt'], 'the new service worker took over');
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.evaluate(() => globalThis.rebuilt), true, 'the new script runs');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test("the served folder's index.html opened from disk says what to open instead", async () => {
  const { browser, context } = await newContext({ offline: true });
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(join(distDir, 'index.html')).href);
    const notice = page.getByRole('alert');
    await notice.waitFor({ state: 'visible' });
    assert.match(await notice.textContent(), /Open sonicle2\.html, the page in one file, .*; or serve this folder/);
    assert.equal(await page.locator('#Form1').isVisible(), false);
  } finally {
    await browser.close();
  }
});
