// The single sonicle2.html, opened from a folder (file://) with no server and no network, runs
// a run to its end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { newContext, openPage, singleFile, stopClock } from './browser.mjs';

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
