// The keyboard as on the desktop: Left and Right along the menu bar from an open menu, the
// underlined letters on any keyboard layout, and the keys while a modal window is open.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controlState as state, freshPages, sceneHash } from './browser.mjs';

const freshPage = freshPages();

const focused = (page) => page.evaluate(() => document.activeElement.id);
const openMenus = (page) =>
  page.evaluate(() => [...document.querySelectorAll('[aria-expanded="true"]')].map((button) => button.id));

async function setRun(page, source, receiver, option) {
  await page.locator('#suwakv1').fill(String(source));
  await page.locator('#suwakv2').fill(String(receiver));
  await page.locator(`#Opcje1Item${option}`).check();
}

// A key as a keyboard of another layout sends it: its character, and its place on the keyboard.
const pressOnLayout = (page, key, code, altKey = false) =>
  page.evaluate(
    ([key, code, altKey]) =>
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, code, altKey, bubbles: true, cancelable: true })),
    [key, code, altKey],
  );

test('Left and Right in an open menu move along the menu bar, round its ends, past disabled items', async () => {
  const page = await freshPage();
  // The bar: Start, Pause, Resume, Exit, Tools, Help; before a run Pause and Resume are disabled.
  const cases = [
    // keys                                 focus             open menu
    [['Alt+t', 'ArrowRight'], 'Opisprogramu1', ['Pomoc1']],
    [['Alt+t', 'ArrowLeft'], 'Koniec1', []],
    [['Alt+h', 'ArrowRight'], 'Start1', []],
    [['Alt+h', 'ArrowLeft'], 'emittedToneAction', ['toolsMenu']],
    [['Alt+t', 'd', 'ArrowRight'], 'Opisprogramu1', ['Pomoc1']], // from within Speed
    [['Alt+t', 'd', 'ArrowLeft'], 'speedMenu', ['toolsMenu']], // Left first closes Speed
  ];
  for (const [keys, focus, open] of cases) {
    for (const key of keys) await page.keyboard.press(key);
    assert.deepEqual([await focused(page), await openMenus(page)], [focus, open], keys.join(' '));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  }
  // Running, Start is passed over and Pause reached.
  await setRun(page, 6, 0, 0);
  await page.keyboard.press('Alt+s');
  await page.keyboard.press('Alt+h');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual([await focused(page), await openMenus(page)], ['Pauza1', []]);
  await page.keyboard.press('Enter');
  assert.equal(await state(page), 2, 'the item reached acts on Enter');
  assert.deepEqual(page.errors, []);
});

test('the underlined letters work with a Russian, an Arabic or a French keyboard', async () => {
  const page = await freshPage();
  await setRun(page, 6, 0, 0);
  await pressOnLayout(page, 'ы', 'KeyS', true); // Russian: Alt+S
  assert.equal(await state(page), 1, 'Start');
  await pressOnLayout(page, 'ح', 'KeyP', true); // Arabic: Alt+P
  assert.equal(await state(page), 2, 'Pause');
  await pressOnLayout(page, 'е', 'KeyT', true); // Russian: Alt+T, then D in the menu
  await pressOnLayout(page, 'в', 'KeyD');
  assert.deepEqual(await openMenus(page), ['toolsMenu', 'speedMenu']);
  await pressOnLayout(page, 'é', 'Digit2'); // French: the key of 2
  assert.equal(await page.locator('#speed2Action').getAttribute('aria-checked'), 'true', '1/2x');
  assert.deepEqual(await openMenus(page), []);
  // A Latin letter is taken as it is, wherever its key lies (Z on a German keyboard).
  await pressOnLayout(page, 'r', 'KeyT', true);
  assert.equal(await state(page), 1, 'Resume, not Tools');
  assert.deepEqual(page.errors, []);
});

test('F8 waits while a Help window or a question is open; the letters answer the question', async () => {
  const page = await freshPage();
  await setRun(page, 6, 0, 0);
  await page.keyboard.press('Alt+s');
  await page.clock.runFor(20 * 10);
  await page.keyboard.press('Alt+p');
  const paused = await sceneHash(page);
  await page.keyboard.press('Alt+h');
  await page.keyboard.press('c');
  assert.equal(await page.locator('dialog.help').count(), 1, 'Contents is open');
  for (let i = 0; i < 3; i++) await page.keyboard.press('F8');
  assert.equal(await sceneHash(page), paused, 'no step behind Help');
  await page.keyboard.press('Escape');
  await page.keyboard.press('F8');
  assert.notEqual(await sceneHash(page), paused, 'F8 steps once Help is closed');

  // To the run's end, where Start asks its question for opposite velocities.
  await page.keyboard.press('Alt+r');
  await page.clock.runFor(20 * 1000);
  assert.equal(await state(page), 3);
  await setRun(page, 3, -2, 0);
  const question = page.locator('#questionBox');
  const ended = await sceneHash(page);
  await page.keyboard.press('Alt+s');
  await question.waitFor({ state: 'visible' });
  for (let i = 0; i < 3; i++) await page.keyboard.press('F8');
  assert.equal(await sceneHash(page), ended, 'no step behind the question');

  for (const [key, starts] of [['n', false], ['Alt+n', false], ['y', true], ['Alt+y', true]]) {
    if (!(await question.isVisible())) {
      if ((await state(page)) === 1) {
        await page.reload();
        await page.waitForSelector('html[data-ready="true"]');
        await setRun(page, 3, -2, 0);
      }
      await page.keyboard.press('Alt+s');
      await question.waitFor({ state: 'visible' });
    }
    await page.keyboard.press(key);
    await question.waitFor({ state: 'hidden', timeout: 2000 });
    assert.equal((await state(page)) === 1, starts, key);
    assert.equal(await page.locator('#Opcje1Item2').isChecked(), starts, `the option after ${key}`);
  }
  assert.deepEqual(page.errors, []);
});
