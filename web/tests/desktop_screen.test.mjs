// On a desktop screen the page looks exactly as it always has: at 1280 x 900 and 100 % zoom its
// screenshots, in a few states, hash to what was recorded before the page learnt phones and
// tablets (fixtures/desktop_1280x900.txt). SONICLE2_RECORD_DESKTOP=1 writes that file anew
// instead of comparing, for a change that means to alter the desktop's look.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { freshPages } from './browser.mjs';
import { decodePng } from '../png.mjs';

const fixture = fileURLToPath(new URL('fixtures/desktop_1280x900.txt', import.meta.url));
const openFreshPage = freshPages();

// The states looked at, each reached from a freshly opened page.
const kStates = {
  opened: async () => {},
  'running, Tools open': async (page) => {
    await page.locator('#suwakv1').fill('5');
    await page.locator('#suwakv2').fill('-3');
    await page.locator('#suwakf').fill('30');
    await page.click('#Start1');
    await page.clock.runFor(20 * 150);
    await page.click('#toolsMenu');
  },
  'Contents open': async (page) => {
    await page.click('#Pomoc1');
    await page.click('#Opisprogramu1');
    await page.locator('dialog.help').waitFor({ state: 'visible' });
  },
};

async function screenHash(page) {
  const { width, height, rgba } = decodePng(await page.screenshot());
  return `${width}x${height}:${createHash('sha256').update(rgba).digest('hex').slice(0, 32)}`;
}

test('at 1280 x 900 on a desktop the page is pixel for pixel what it was', async () => {
  const seen = {};
  for (const [name, reach] of Object.entries(kStates)) {
    const page = await openFreshPage({ viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1 });
    await reach(page);
    seen[name] = await screenHash(page);
    assert.deepEqual(page.errors, [], name);
  }
  const lines = Object.entries(seen).map(([name, hash]) => `${hash} ${name}`);
  if (process.env.SONICLE2_RECORD_DESKTOP === '1') {
    writeFileSync(fixture, `${lines.join('\n')}\n`);
    return;
  }
  assert.deepEqual(lines, readFileSync(fixture, 'utf8').split('\n').filter(Boolean));
});
