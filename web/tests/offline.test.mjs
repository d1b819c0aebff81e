// The page with no network: the single sonicle2.html opened from a folder (file://), and the
// served page once it has been opened.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { distDir, newContext, openPage, serve, singleFile, stopClock } from './browser.mjs';

test('sonicle2.html from file:// runs a run to its end, fetching nothing', async () => {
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
    await page.click('#Start1');
    await page.clock.runFor(20 * 1100);
    assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 3, 'ended');
    assert.equal(await page.locator('#Start1').isDisabled(), false);
    assert.deepEqual(fetched.filter((u) => u !== url && !u.startsWith('data:')), []);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('the served page, once opened, opens again with the network gone', async () => {
  const server = await serve(distDir);
  const { browser, context } = await newContext();
  try {
    const page = await openPage(context, server.url);
    await page.evaluate(() =>
      Promise.race([
        navigator.serviceWorker.ready,
        new Promise((_, reject) => setTimeout(() => reject(new Error('no service worker became ready')), 10_000)),
      ]),
    );
    await context.setOffline(true);
    await server.close();
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await page.click('#Start1');
    assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 1);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
