// The Language menu on the page: a choice shows every text at once and is remembered, a run goes
// on through it frame for frame, and in every language whatever the catalogues hold fits the
// window's fixed places, measured with the page's own fonts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { freshPages, sceneHash } from './browser.mjs';

const openFreshPage = freshPages();
const freshPage = () => openFreshPage({ locale: 'en-US' });

async function chooseLanguage(page, index) {
  await page.click('#toolsMenu');
  await page.click('#languageMenu');
  await page.click(`[data-language="${index}"]`);
}

// The texts the page shows: every part with an id and a text of its own, its accessible name and
// description, the page's title.
const textsOf = (page) =>
  page.evaluate(() => {
    const texts = { title: document.title };
    for (const element of document.querySelectorAll('#Form1 [id], [data-text], [data-letter]')) {
      const key = element.id || element.dataset.text || element.dataset.letter;
      texts[key] = [
        element.tagName === 'INPUT' ? element.parentElement.textContent : element.innerHTML,
        element.getAttribute('aria-label'),
        element.getAttribute('aria-description'),
      ].join(' | ');
    }
    return texts;
  });

test('a language chosen shows every text at once and comes back on the next visit; As designed brings back every text', async () => {
  const page = await freshPage();
  const designed = await textsOf(page);
  const codes = await page.evaluate(() => globalThis.sonicle2.languages.codes);
  assert.deepEqual(codes, ['designed', 'en', 'pl', 'de', 'es', 'fr']);
  assert.equal(await page.locator('[data-language="0"]').getAttribute('aria-checked'), 'true');

  await chooseLanguage(page, 1);
  assert.equal(await page.locator('#Label5').textContent(), 'Pulses');
  assert.equal(await page.locator('#Opcje1Item0').evaluate((input) => input.parentElement.textContent), 'Approaching');
  assert.equal(await page.locator('[data-language="1"]').getAttribute('aria-checked'), 'true');
  assert.equal(await page.locator('[data-language="0"]').getAttribute('aria-checked'), 'false');
  // Every menu item and part shows the module's text for it, its access letter underlined.
  const wrong = await page.evaluate(() => {
    const faults = [];
    const { menu, controls } = globalThis.sonicle2.engine.windowParts();
    for (const part of menu) {
      const element = part.name && document.getElementById(part.name);
      if (!element) continue;
      const shown = [...element.childNodes].filter((n) => !n.classList?.contains('shortcut') && !n.classList?.contains('arrow'));
      const text = shown.map((n) => n.textContent).join('');
      if (text !== part.text.replace('&', '')) faults.push(`${part.name}: ${text} for ${part.text}`);
      if (part.text.includes('&') && element.dataset.key !== part.text[part.text.indexOf('&') + 1].toLowerCase())
        faults.push(`${part.name}: letter ${element.dataset.key} for ${part.text}`);
    }
    for (const part of controls) {
      const element = document.getElementById(part.name);
      if (part.text && element.tagName === 'SPAN' && element.textContent !== part.text) faults.push(`${part.name}: ${element.textContent}`);
    }
    return faults;
  });
  assert.deepEqual(wrong, []);
  const english = await textsOf(page);
  assert.notDeepEqual(english, designed);

  // The next visit, in the same browser, opens in English.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  assert.deepEqual(await textsOf(page), english);
  assert.equal(await page.evaluate(() => globalThis.sonicle2.languages.current), 'en');

  await chooseLanguage(page, 0);
  assert.deepEqual(await textsOf(page), designed);
  assert.deepEqual(page.errors, []);
});

test("a link's lang= shows the page in that language for this visit, leaving the menu's choice alone", async () => {
  const page = await freshPage();
  await page.evaluate(() => {
    location.hash = 'v=1&source=0.2&lang=en';
  });
  await page.waitForFunction(() => document.getElementById('Label5').textContent === 'Pulses');
  assert.equal(await page.locator('#suwakv1').inputValue(), '2');
  assert.equal(await page.locator('[data-language="1"]').getAttribute('aria-checked'), 'true');
  assert.equal(await page.evaluate(() => localStorage.getItem('sonicle2.language')), null);
  assert.deepEqual(page.errors, []);
});

// Two pages run alike, the graph open in each; one goes through every language on the way. The
// scene, both charts and the graph's series stay frame for frame those of the other.
test('a switch of language during a run leaves every frame as it was', async () => {
  const pictures = (page) =>
    page.evaluate(() => {
      const { engine, mainWindow } = globalThis.sonicle2;
      const charts = mainWindow.canvases.map((c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data.join());
      return { charts, series: mainWindow.frequencyGraph.display.list().series.map((s) => s.points), state: engine.controlState };
    });
  const open = async () => {
    const page = await freshPage();
    await page.locator('#suwakv1').fill('-4');
    await page.locator('#suwakv2').fill('3');
    await page.locator('#suwakf').fill('30');
    await page.click('#toolsMenu');
    await page.click('#frequencyGraphAction');
    await page.click('#Start1');
    return page;
  };
  const [switched, kept] = [await open(), await open()];
  for (let frame = 0; frame < 8; frame++) {
    await switched.clock.runFor(20 * 5);
    await kept.clock.runFor(20 * 5);
    if (frame < 6) await chooseLanguage(switched, (frame + 1) % 6);
    assert.equal(await sceneHash(switched), await sceneHash(kept), `frame ${frame * 5}`);
  }
  assert.deepEqual(await pictures(switched), await pictures(kept));
  assert.equal(await switched.locator('#Label5').textContent(), 'Impulsy', 'back as designed at the end');
  assert.deepEqual(switched.errors, []);
});

// In every language: the texts of the client area hold in their boxes, stay inside it and meet no
// other part; the bar's items stay on one line; the Help windows' texts hold in their boxes; the
// graph's titles and legend lie inside it, apart from each other and from the plot.
test('every text fits its place in every language', async () => {
  const page = await freshPage();
  // The widest readouts: the velocity sliders at their left ends, moved.
  for (const id of ['suwakv1', 'suwakv2']) {
    await page.locator(`#${id}`).fill('-5');
    await page.locator(`#${id}`).fill('-6');
  }
  await page.locator('#suwakf').fill('40');
  await page.click('#toolsMenu');
  await page.click('#frequencyGraphAction');
  const codes = await page.evaluate(() => globalThis.sonicle2.languages.codes);
  const faults = [];
  for (let index = 0; index < codes.length; index++) {
    await page.evaluate((i) => globalThis.sonicle2.languages.show(i), index);
    const windowFaults = await page.evaluate(() => {
      const out = [];
      const boxOf = (e) => ({ name: e.id || e.className, x: e.offsetLeft, y: e.offsetTop, w: e.offsetWidth, h: e.offsetHeight });
      const meet = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      const client = document.getElementById('client');
      const parts = [...client.children].filter((e) => e.offsetWidth > 0).map(boxOf);
      for (const [i, a] of parts.entries()) {
        if (a.x < 0 || a.y < 0 || a.x + a.w > client.clientWidth || a.y + a.h > client.clientHeight)
          out.push(`${a.name} ${JSON.stringify(a)} leaves the client area`);
        for (const b of parts.slice(i + 1)) if (meet(a, b)) out.push(`${a.name} ${JSON.stringify(a)} meets ${b.name} ${JSON.stringify(b)}`);
      }
      // The lines a text takes: one, unless it wraps in its box.
      const lines = (element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
      };
      for (const text of client.querySelectorAll('.text, legend, label')) {
        if (text.scrollWidth > text.clientWidth && text.clientWidth > 0)
          out.push(`${text.id || text.textContent}: "${text.textContent}" needs ${text.scrollWidth} px of ${text.clientWidth}`);
        if (lines(text) > 1) out.push(`"${text.textContent}" takes ${lines(text)} lines`);
      }
      const group = document.getElementById('Opcje1');
      for (const label of group.querySelectorAll('label, legend'))
        if (label.offsetLeft + label.offsetWidth > group.clientWidth) out.push(`"${label.textContent}" leaves the option group`);
      const bar = document.getElementById('MainMenu1');
      // A drop-down's own button, not its menu.
      const items = [...bar.children].map((item) => (item.matches('button') ? item : item.querySelector(':scope > button')));
      for (const item of items) {
        const onBar = item.parentElement === bar ? item : item.parentElement;
        if (onBar.offsetTop !== items[0].offsetTop || onBar.offsetLeft + item.offsetWidth > bar.clientWidth || lines(item) > 1)
          out.push(`menu bar "${item.textContent}" off the bar's one line`);
      }
      return out;
    });
    for (const [item, kind] of [
      ['Opisprogramu1', 'contents'],
      ['Oprogramie1', 'about'],
    ]) {
      await page.click('#Pomoc1');
      await page.click(`#${item}`);
      windowFaults.push(
        ...(await page.evaluate((which) => {
          const out = [];
          const dialog = document.querySelector(`dialog.${which}[open]`);
          for (const box of dialog.querySelectorAll('.fixed, .ok, .terms'))
            if (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight)
              out.push(`${which} "${box.textContent || box.value}" needs ${box.scrollWidth} x ${box.scrollHeight} px of ${box.clientWidth} x ${box.clientHeight}`);
          return out;
        }, kind)),
      );
      await page.keyboard.press('Escape');
    }
    windowFaults.push(
      ...(await page.evaluate(() => {
        const out = [];
        const { list, canvas } = globalThis.sonicle2.mainWindow.frequencyGraph;
        const box = (r) => ({ x: r[0], y: r[1], w: r[2], h: r[3] });
        const meet = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        const width = canvas.clientWidth;
        const height = canvas.clientHeight;
        const texts = [list.timeTitle, list.frequencyTitle, ...list.legend.map((e) => e.name)].map((t) => ({ text: t.text, ...box(t.rect) }));
        texts.push(...list.legend.map((e) => ({ text: `the sample of ${e.name.text}`, ...box(e.sample) })));
        const plot = { x: list.plot.left, y: list.plot.top, w: list.plot.width, h: list.plot.height };
        for (const [i, a] of texts.entries()) {
          if (a.x < 0 || a.y < 0 || a.x + a.w > width || a.y + a.h > height) out.push(`graph "${a.text}" outside the graph`);
          if (meet(a, plot)) out.push(`graph "${a.text}" meets the plot`);
          for (const b of texts.slice(i + 1)) if (meet(a, b)) out.push(`graph "${a.text}" meets "${b.text}"`);
        }
        return out;
      })),
    );
    faults.push(...windowFaults.map((fault) => `${codes[index]}: ${fault}`));
  }
  assert.deepEqual(faults, []);
  assert.deepEqual(page.errors, []);
});
