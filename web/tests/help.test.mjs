// The Help menu and its two windows: opened from the menu, their texts and formats, the address
// link, the keys and the button that close them, and the frames going on behind them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openPage, pageDir, sharedBrowser, singleFile } from './browser.mjs';

// The build settings the page was built with, read from its build's cache.
const cache = readFileSync(join(pageDir, '..', 'CMakeCache.txt'), 'utf8');
const setting = (name) => cache.match(new RegExp(`^${name}:STRING=(.*)$`, 'm'))[1];
const kDisplayedAddress = setting('SONICLE2_DISPLAYED_ADDRESS');
const kHomePageAddress = setting('SONICLE2_HOME_PAGE_ADDRESS');
const kCreditLine = setting('SONICLE2_CREDIT_LINE');

const shared = sharedBrowser();

async function openFromMenu(page, item) {
  await page.click('#Pomoc1');
  await page.click(`#${item}`);
  return page.locator('dialog[open]');
}

// A window that closes is removed from the page once its close event has run.
const windowGone = (page) =>
  page
    .waitForFunction(() => document.querySelector('dialog.help') === null, null, { timeout: 2000 })
    .then(() => true, () => false);

// Where a part lies in the window's client area, in CSS pixels.
async function placeOf(dialog, selector) {
  const client = await dialog.locator('.help-client').boundingBox();
  const part = await dialog.locator(selector).boundingBox();
  return [part.x - client.x, part.y - client.y, part.width, part.height];
}

test('Contents: the document from the module with its formats, the parts in place, a fresh window each time', async () => {
  const page = await openPage(shared.context, shared.server.url);
  const dialog = await openFromMenu(page, 'Opisprogramu1');
  assert.equal(await dialog.getAttribute('id'), 'form3');
  assert.equal(await page.getByRole('dialog', { name: 'Doppler effect - contents' }).count(), 1);
  assert.deepEqual(await placeOf(dialog, '.help-client'), [0, 0, 421, 317]);
  assert.deepEqual(await placeOf(dialog, '.ok'), [199, 284, 75, 25]);
  assert.deepEqual(await placeOf(dialog, '.help-text'), [60, 53, 353, 204]);
  assert.equal(await dialog.locator('.credit-line').textContent(), kCreditLine);

  const text = dialog.getByRole('textbox', { name: 'Contents' });
  const runs = await text.evaluate((box) => ({
    paragraphs: box.querySelectorAll('p').length,
    family: getComputedStyle(box).fontFamily,
    size: getComputedStyle(box).fontSize,
    formats: [...box.querySelectorAll('span')].map((span) => {
      const style = getComputedStyle(span);
      return [span.textContent, style.color, style.fontStyle];
    }),
  }));
  assert.equal(runs.paragraphs, 4);
  assert.match(runs.family, /^"Times New Roman"/);
  assert.equal(runs.size, '13px');
  const format = (textOfRun) => runs.formats.find(([t]) => t === textOfRun)?.slice(1);
  assert.deepEqual(format('The Doppler effect '), ['rgb(0, 0, 255)', 'italic']);
  assert.deepEqual(format('source'), ['rgb(255, 0, 0)', 'normal']);
  assert.deepEqual(format('of receiver '), ['rgb(0, 0, 255)', 'normal']);
  // A paragraph started after a coloured run keeps the colour of the text before it.
  assert.deepEqual(format('received'), ['rgb(0, 0, 255)', 'normal']);
  assert.deepEqual(format('You can compare emitted and received frequencies '), ['rgb(0, 0, 0)', 'normal']);

  // OK has the focus, the text comes next; the address takes none.
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'OKButton');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'RichEdit1');
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.dataset.name), 'Label2');

  // Scrolled down and closed, the next opening starts at the top with OK focused.
  await text.evaluate((box) => {
    box.scrollTop = box.scrollHeight;
  });
  assert.ok((await text.evaluate((box) => box.scrollTop)) > 0, 'the text is taller than its box');
  await dialog.locator('.ok').click();
  assert.ok(await windowGone(page));
  const again = await openFromMenu(page, 'Opisprogramu1');
  assert.equal(await again.locator('.help-text').evaluate((box) => box.scrollTop), 0);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'OKButton');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Contents: the address opens the home page in a new tab that cannot reach the page', async () => {
  await shared.context.route(`${kHomePageAddress}**`, (route) =>
    route.fulfill({ contentType: 'text/html', body: '<title>home</title>' }),
  );
  const page = await openPage(shared.context, shared.server.url);
  const dialog = await openFromMenu(page, 'Opisprogramu1');
  const address = dialog.getByRole('link', { name: `Home page: ${kDisplayedAddress}` });
  assert.equal(await address.textContent(), kDisplayedAddress);
  assert.deepEqual([await address.getAttribute('target'), await address.getAttribute('rel')], ['_blank', 'noopener']);
  const [tab] = await Promise.all([shared.context.waitForEvent('page'), address.click()]);
  await tab.waitForLoadState();
  assert.equal(tab.url(), kHomePageAddress);
  // The page opened is the one the address names.
  assert.equal(new URL(tab.url()).host, await address.textContent());
  assert.equal(await tab.evaluate(() => window.opener), null);
  // The window stays as it was.
  assert.equal(await dialog.isVisible(), true);
  await tab.close();
  await page.close();
  await shared.context.unroute(`${kHomePageAddress}**`);
});

test('About, in the single file: terms, picture strip and credit line with no network', async () => {
  const page = await openPage(shared.context, pathToFileURL(singleFile).href);
  const dialog = await openFromMenu(page, 'Oprogramie1');
  assert.equal(await page.getByRole('dialog', { name: 'About' }).count(), 1);
  assert.deepEqual(await placeOf(dialog, '.help-client'), [0, 0, 396, 265]);
  assert.deepEqual(await placeOf(dialog, '.ok'), [175, 233, 75, 25]);
  assert.deepEqual(await placeOf(dialog, '.terms'), [79, 80, 309, 147]);

  const terms = dialog.getByRole('textbox', { name: 'Terms of use' });
  assert.equal(await terms.getAttribute('readonly'), '');
  const lines = (await terms.inputValue()).split('\n');
  assert.equal(lines.length, 10);
  assert.equal(lines[0], 'sonicle2 - written by the sonicle2 developers.');
  // Every line fits the box: nothing is hidden below or to the right.
  assert.equal(await terms.evaluate((box) => box.scrollHeight <= box.clientHeight && box.scrollWidth <= box.clientWidth), true);

  const strip = dialog.getByRole('img', { name: 'Picture strip' });
  assert.deepEqual(
    await strip.evaluate((image) => [image.src.slice(0, 15), image.complete, image.naturalWidth, image.naturalHeight]),
    ['data:image/jpeg', true, 54, 285],
  );
  assert.equal(await dialog.locator('.credit-line').textContent(), kCreditLine);
  assert.equal(await dialog.getByText('Physics').evaluate((e) => getComputedStyle(e).color), 'rgb(128, 0, 0)');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('OK, Enter on OK and Escape close either window; the frames go on behind it', async () => {
  const page = await openPage(shared.context, shared.server.url);
  // A run that lasts: the source and the receiver pass each other.
  await page.locator('#suwakv1').fill('5');
  await page.locator('#suwakv2').fill('-3');
  await page.click('#Start1');
  const scene = () => page.evaluate(() => document.getElementById('wykres1').toDataURL());
  for (const item of ['Opisprogramu1', 'Oprogramie1']) {
    for (const [how, close] of [
      ['OK', (dialog) => dialog.locator('.ok').click()],
      ['Enter', () => page.keyboard.press('Enter')],
      ['Escape', () => page.keyboard.press('Escape')],
    ]) {
      const dialog = await openFromMenu(page, item);
      const before = await scene();
      await page.waitForFunction((shown) => document.getElementById('wykres1').toDataURL() !== shown, before, {
        timeout: 5000,
      });
      await close(dialog);
      assert.ok(await windowGone(page), `${item}: ${how}`);
    }
  }
  assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 1, 'still running');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the Help drop-down: the button toggles it, arrows move in it, Escape and a click elsewhere close it', async () => {
  const page = await openPage(shared.context, shared.server.url);
  const help = page.locator('#Pomoc1');
  const menu = page.getByRole('menu', { name: 'Help' });
  const focused = () => page.evaluate(() => document.activeElement.id);

  await help.click();
  assert.equal(await help.getAttribute('aria-expanded'), 'true');
  assert.equal(await menu.isVisible(), true);
  await help.click();
  assert.equal(await help.getAttribute('aria-expanded'), 'false');
  assert.equal(await menu.isVisible(), false);

  await help.focus();
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'Opisprogramu1');
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'Oprogramie1');
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'Opisprogramu1', 'the arrows go round');
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(), 'Oprogramie1');
  await page.keyboard.press('Escape');
  assert.equal(await menu.isVisible(), false);
  assert.equal(await help.getAttribute('aria-expanded'), 'false');
  assert.equal(await focused(), 'Pomoc1');

  await help.click();
  await page.mouse.click(5, 690);
  assert.equal(await menu.isVisible(), false);
  assert.equal(await help.getAttribute('aria-expanded'), 'false');

  // Chosen with the keys, an item opens its window and the drop-down closes.
  await help.focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'Opisprogramu1');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await page.getByRole('dialog', { name: 'About' }).count(), 1);
  assert.equal(await menu.isVisible(), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});
