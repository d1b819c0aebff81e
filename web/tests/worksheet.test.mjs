// The page's worksheet: Tools > Save worksheet opens the print dialog on the run's sheet, and the
// sheet printed (Chromium's PDF, read back with poppler's pdftotext) holds the run's set-up, the
// link to this page with it, and one row per received pulse, as the run data has them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freshPages } from './browser.mjs';

const openFreshPage = freshPages();

function hasPoppler() {
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// The received pulses of the run data: [pulse, time, interval, measured, formula], a value
// missing where the pulse has none.
async function receivedFromRunData(page) {
  const csv = (await page.evaluate(() => globalThis.sonicle2.engine.runDataCsv())).trim().split('\n');
  const header = csv[0].split(',');
  const at = (name) => header.indexOf(name);
  const columns = ['pulse', 'time', 'since_previous', 'measured_f_over_f0', 'formula_f_over_f0'].map(at);
  return csv
    .slice(1)
    .map((row) => row.split(','))
    .filter((fields) => fields[at('kind')] === 'received')
    .map((fields) => columns.map((c) => (fields[c] === '' ? null : Number(fields[c]))));
}

test('Save worksheet prints the run\'s set-up, its link and a row per received pulse', async (t) => {
  if (!hasPoppler()) return t.skip('pdftotext is not installed (tools/install-deps.sh --tests)');
  const page = await openFreshPage({ locale: 'de-DE' });
  await page.locator('#suwakv1').fill('5');
  await page.locator('#suwakv2').fill('-3');
  await page.locator('#suwakf').fill('30');
  await page.locator('#Opcje1Item2').check();
  assert.equal(await page.locator('#saveWorksheetAction').isDisabled(), true, 'no run, no sheet');
  await page.click('#Start1');
  await page.clock.runFor(20 * 500);
  await page.click('#Pauza1');

  await page.evaluate(() => {
    globalThis.printed = 0;
    window.print = () => globalThis.printed++;
  });
  await page.click('#toolsMenu');
  await page.click('#saveWorksheetAction');
  assert.equal(await page.evaluate(() => globalThis.printed), 1, 'the print dialog opens');
  // The sheet's pictures are the window's pixels.
  const samePictures = await page.evaluate(() => {
    const pixels = (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).join();
    const shown = ['wykres1', 'wykres2', 'wykres3'].map((id) => pixels(document.getElementById(id)));
    const printed = [...document.querySelectorAll('#worksheet canvas')].map(pixels);
    return printed.length === 3 && printed.every((p, i) => p === shown[i]);
  });
  assert.ok(samePictures);

  const folder = mkdtempSync(join(tmpdir(), 'sonicle2-worksheet-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const pdf = join(folder, 'sheet.pdf');
  writeFileSync(pdf, await page.pdf({ format: 'A4' }));
  assert.match(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }), /^Pages: +1$/m);
  const lines = execFileSync('pdftotext', ['-raw', pdf, '-'], { encoding: 'utf8' }).split('\n');

  const setup = 'v=1&option=both&source=0.5&receiver=-0.3&frequency=1.33';
  assert.ok(lines.includes(`Set-up: ${setup}`), lines.join('\n'));
  const address = page.url().split('#')[0];
  assert.ok(lines.includes(`Link: ${address}#${setup}`), lines.join('\n'));

  // A row is its pulse's number and up to four numbers with German decimal commas, the times
  // and interval to two decimals and the frequencies to three, as the chart readings write them.
  const rows = lines.filter((line) => /^[0-9]+( [0-9.,]+){1,4}$/.test(line)).map((line) => line.split(' '));
  const expected = await receivedFromRunData(page);
  assert.ok(expected.length > 10);
  assert.equal(rows.length, expected.length, lines.join('\n'));
  const decimals = [0, 2, 2, 3, 3];
  rows.forEach((cells, i) => {
    const present = expected[i].map((value, c) => [value, c]).filter(([value]) => value !== null);
    assert.equal(cells.length, present.length, `row ${i}: ${cells}`);
    cells.forEach((cell, k) => {
      const [value, c] = present[k];
      const [, fraction = ''] = cell.split(',');
      assert.equal(fraction.length, decimals[c], `row ${i}: ${cell}`);
      // Within the last decimal's rounding and the run data's six significant digits.
      const read = Number(cell.replace(',', '.'));
      assert.ok(Math.abs(read - value) <= 0.5 * 10 ** -decimals[c] + 1e-5 * Math.abs(value), `row ${i}: ${cell} for ${value}`);
    });
  });
  assert.deepEqual(page.errors, []);
});
