// The frequency graph in the page: a non-modal window from the Tools menu that follows the run
// live, with the core's measured points, formula and means, and starts afresh with a new run.
// SONICLE2_TRACE (the trace tool) gives the core's values of a run to compare with; without it
// that comparison is skipped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { freshPages } from './browser.mjs';

const freshPage = freshPages();

async function setRun(page, source, receiver, frequency) {
  await page.locator('#suwakv1').fill(String(source));
  await page.locator('#suwakv2').fill(String(receiver));
  await page.locator('#suwakf').fill(String(frequency));
}

// What the graph shows: its series as [time, value] points and its ranges, from the module's
// display list.
const shown = (page) =>
  page.evaluate(() => {
    const list = globalThis.sonicle2.mainWindow.frequencyGraph.display.list();
    // The two streams' series and the pass's line (empty with the mode off) come before the means.
    const [emitted, formula, measured, , , , ...means] = list.series.map((series) => series.points);
    return { emitted, formula, measured, means, times: list.times, frequencyTop: list.frequencyTop };
  });

// The received pulses with a measured frequency in the run's data, as the page saves it.
const measuredInRunData = (page) =>
  page.evaluate(
    () =>
      globalThis.sonicle2.engine
        .runDataCsv()
        .split('\n')
        .filter((row) => row.startsWith('received,') && row.split(',')[5] !== '').length,
  );

// Whether each measured point shows on the canvas: the pixel at its centre has the marks' fill,
// or the mean line's colour where that line runs over it.
const marksOnCanvas = (page) =>
  page.evaluate(() => {
    const { canvas, list } = globalThis.sonicle2.mainWindow.frequencyGraph;
    const ratio = canvas.width / canvas.clientWidth;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const colourAt = ([x, y]) => {
      const i = (Math.floor(y * ratio) * canvas.width + Math.floor(x * ratio)) * 4;
      return `${pixels[i]},${pixels[i + 1]},${pixels[i + 2]}`;
    };
    return {
      ratio,
      missing: list.series[2].pixels.filter((p) => !['0,200,200', '0,110,110'].includes(colourAt(p))).length,
      // Within the plot: the legend has a mark of its own.
      fillPixels: [...Array(pixels.length / 4).keys()].filter((i) => {
        const [x, y] = [(i % canvas.width) / ratio, Math.floor(i / canvas.width) / ratio];
        const { left, top, width, height } = list.plot;
        const inPlot = x >= left && x <= left + width && y >= top && y <= top + height;
        return inPlot && pixels[4 * i] === 0 && pixels[4 * i + 1] === 200 && pixels[4 * i + 2] === 200;
      }).length,
    };
  });

test('Tools > Frequency graph opens a window that leaves the main window working; Escape and its close button close it', async () => {
  const page = await freshPage();
  await page.keyboard.press('Alt+t');
  await page.keyboard.press('f');
  const graph = page.locator('#frequencyGraph');
  await assert.doesNotReject(graph.waitFor({ state: 'visible' }));
  assert.equal(await graph.getAttribute('role'), 'dialog');
  assert.equal(await graph.getAttribute('aria-modal'), 'false');
  const focusInGraph = () => page.evaluate(() => document.activeElement.closest('#frequencyGraph') !== null);
  assert.equal(await focusInGraph(), true);
  // Tab and Shift+Tab keep the focus within it.
  for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Tab']) {
    await page.keyboard.press(key);
    assert.equal(await focusInGraph(), true, `after ${key}`);
  }
  await page.keyboard.press('Escape');
  assert.equal(await graph.isVisible(), false, 'Escape closes it after Tab');
  await page.keyboard.press('Alt+t');
  await page.keyboard.press('f');
  assert.ok(await graph.isVisible());

  // The main window's letters, menus and frames go on while the graph is open.
  await setRun(page, 6, 0, 20);
  await page.keyboard.press('Alt+s');
  await page.clock.runFor(20 * 100);
  assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 1, 'running');
  assert.ok(await graph.isVisible());
  assert.ok((await shown(page)).emitted.length > 0, 'the graph follows the run');

  // Dragged by its title, it moves with the pointer.
  const before = await graph.boundingBox();
  const title = await page.locator('#frequencyGraphTitle').boundingBox();
  await page.mouse.move(title.x + 60, title.y + 8);
  await page.mouse.down();
  await page.mouse.move(title.x + 110, title.y - 22, { steps: 4 });
  await page.mouse.up();
  const moved = await graph.boundingBox();
  assert.deepEqual([moved.x - before.x, moved.y - before.y], [50, -30]);

  await page.locator('#frequencyChart').click();
  await page.keyboard.press('Escape');
  assert.equal(await graph.isVisible(), false, 'Escape closes it');
  await page.click('#toolsMenu');
  await page.click('#frequencyGraphAction');
  assert.ok(await graph.isVisible());
  assert.deepEqual(await graph.boundingBox(), moved, 'it opens again where it was left');
  await page.locator('#frequencyGraph .close').click();
  assert.equal(await graph.isVisible(), false, 'the close button closes it');
  assert.deepEqual(page.errors, []);
});

// The run the trace tool replays: source 0.5, receiver -0.3, frequency 30, approaching and
// receding; its arrivals with the core's measured and formula frequencies.
function traceArrivals() {
  const flags = ['--source', '5', '--receiver', '-3', '--frequency', '30', '--measure'];
  const out = execFileSync(process.env.SONICLE2_TRACE, flags, { encoding: 'utf8' });
  const events = out.trim().split('\n').map((line) => JSON.parse(line));
  return { start: events.find((e) => e.event === 'start'), arrivals: events.filter((e) => e.event === 'arrival') };
}

test('the graph follows a run live, at device pixels, with the core’s points, formula and means; a new Start clears it', async (t) => {
  const page = await freshPage({ deviceScaleFactor: 2 });
  await setRun(page, 5, -3, 30);
  await page.click('#toolsMenu');
  await page.click('#frequencyGraphAction');
  await page.click('#Start1');

  // Live: in the middle of the run, every measured pulse so far is shown and drawn.
  await page.clock.runFor(20 * 500);
  const midway = await shown(page);
  const measuredSoFar = await measuredInRunData(page);
  assert.ok(measuredSoFar >= 10, `${measuredSoFar} measured pulses by frame 500`);
  assert.equal(midway.measured.length, measuredSoFar);
  const drawn = await marksOnCanvas(page);
  assert.equal(drawn.ratio, 2, 'the canvas has the device pixels');
  assert.equal(drawn.missing, 0, 'every measured point is drawn at its place');
  assert.ok(drawn.fillPixels > 0, 'marks are drawn in the plot');

  await page.clock.runFor(20 * 1000);
  assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 3, 'the run ended');
  const whole = await shown(page);
  assert.equal(whole.measured.length, await measuredInRunData(page));
  assert.equal((await marksOnCanvas(page)).missing, 0);

  if (!process.env.SONICLE2_TRACE) {
    t.diagnostic('SONICLE2_TRACE unset: the core’s values are not compared');
  } else {
    const { start, arrivals } = traceArrivals();
    // The emitted line over the whole run, to the latest frame, where the formula line ends too;
    // the measured points are the core's, exactly.
    const end = whole.formula.at(-1)[0];
    assert.deepEqual(whole.emitted, [
      [0, start.emittedF0],
      [end, start.emittedF0],
    ]);
    assert.deepEqual(
      whole.measured,
      arrivals.filter((a) => a.measuredF0 !== undefined).map((a) => [a.time, a.measuredF0]),
    );
    // The formula from the first arrival on, at each arrival the value the core gives it.
    assert.equal(whole.formula[0][0], arrivals[0].time);
    const formulaAt = (time) => whole.formula.filter(([x]) => x <= time).at(-1)[1];
    assert.deepEqual(
      arrivals.map((a) => formulaAt(a.time)),
      arrivals.map((a) => a.formulaF0),
    );
    assert.ok(new Set(arrivals.map((a) => a.formulaF0)).size === 2, 'the two pass each other');
    // A mean line for each stretch under one formula, ending on the harmonic mean of the
    // stretch's measurements after its first arrival.
    const stretches = [];
    for (const a of arrivals)
      if (stretches.length === 0 || stretches.at(-1)[0].formulaF0 !== a.formulaF0) stretches.push([a]);
      else stretches.at(-1).push(a);
    assert.equal(whole.means.length, stretches.length);
    stretches.forEach((stretch, i) => {
      const rest = stretch.slice(1);
      const mean = rest.length / rest.reduce((sum, a) => sum + 1 / a.measuredF0, 0);
      const line = whole.means[i];
      assert.equal(line.length, rest.length);
      assert.equal(line.at(-1)[0], stretch.at(-1).time);
      assert.ok(Math.abs(line.at(-1)[1] / mean - 1) < 1e-12, `stretch ${i}: ${line.at(-1)[1]} against ${mean}`);
    });
  }

  // A new Start begins the graph afresh at once, and its first frame starts the emitted line.
  await page.locator('#suwakf').fill('40');
  await page.click('#Start1');
  const fresh = await shown(page);
  assert.deepEqual([fresh.emitted, fresh.formula, fresh.measured, fresh.means], [[], [], [], [[]]]);
  assert.deepEqual([fresh.times.from, fresh.times.to], [0, 20]);
  assert.equal((await marksOnCanvas(page)).fillPixels, 0, 'no mark of the last run is left on the canvas');
  await page.clock.runFor(20);
  assert.deepEqual((await shown(page)).emitted.map(([, f]) => f), [2, 2]);

  // Closed while a run starts, it shows that run when it opens again.
  await page.locator('#frequencyGraph .close').click();
  await page.clock.runFor(20 * 1300);
  await page.click('#Start1');
  await page.click('#toolsMenu');
  await page.click('#frequencyGraphAction');
  assert.deepEqual((await shown(page)).measured, []);
  assert.deepEqual(page.errors, []);
});

const openGraph = async (page) => {
  await page.click('#toolsMenu');
  await page.click('#frequencyGraphAction');
};

// The canvas's pixels, as one number.
const canvasDigest = (page) =>
  page.evaluate(() => {
    const { canvas } = globalThis.sonicle2.mainWindow.frequencyGraph;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0x811c9dc5;
    for (const byte of data) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    return hash;
  });

test('a graph opened late shows the frequency changes made while it was closed, as one open all along draws them', async () => {
  const allAlong = await freshPage();
  const late = await freshPage();
  await openGraph(allAlong);
  for (const page of [allAlong, late]) {
    await setRun(page, 5, -3, 30);
    await page.click('#Start1');
    await page.clock.runFor(20 * 1500);
    // After each end the slider moves, then Resume: the first frame after it records the change.
    for (const frequency of [35, 25]) {
      assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 3, 'ended');
      await page.locator('#suwakf').fill(String(frequency));
      await page.click('#Kontynuacja1');
      await page.clock.runFor(20 * 1500);
    }
    assert.equal(await page.evaluate(() => globalThis.sonicle2.engine.controlState), 3, 'ended');
  }
  await openGraph(late);
  const [expected, seen] = [await shown(allAlong), await shown(late)];
  // Three levels, one for each frequency: 40 / 30, 40 / 25 and 40 / 35 f0.
  const levels = seen.emitted.map(([, f]) => f);
  assert.equal(levels.length, 6);
  [40 / 30, 40 / 25, 40 / 35].forEach((level, i) => {
    assert.equal(levels[2 * i], levels[2 * i + 1]);
    assert.ok(Math.abs(levels[2 * i] - level) < 1e-12, `${levels[2 * i]} for ${level}`);
  });
  assert.ok(seen.emitted[1][0] > 0 && seen.emitted[3][0] > seen.emitted[1][0], 'steps after the run began');
  assert.deepEqual(seen, expected);
  assert.equal(await canvasDigest(late), await canvasDigest(allAlong), 'the same pixels');
  assert.deepEqual([...allAlong.errors, ...late.errors], []);
});

test('the graph opens where it covers least of the main window: beside or below it where there is room', async () => {
  for (const [width, height, room] of [
    [1280, 900, false],
    [1500, 1100, true],
    [2200, 700, true],
  ]) {
    const page = await freshPage({ viewport: { width, height } });
    await openGraph(page);
    const graph = await page.locator('#frequencyGraph').boundingBox();
    const main = await page.locator('#Form1').boundingBox();
    const overlap =
      Math.max(0, Math.min(graph.x + graph.width, main.x + main.width) - Math.max(graph.x, main.x)) *
      Math.max(0, Math.min(graph.y + graph.height, main.y + main.height) - Math.max(graph.y, main.y));
    const where = `${width} x ${height}: graph at ${graph.x}, ${graph.y}`;
    assert.ok(graph.x >= 0 && graph.y >= 0 && graph.x + graph.width <= width && graph.y + graph.height <= height, where);
    if (room) assert.equal(overlap, 0, where);
    else assert.ok(overlap < 0.2 * main.width * main.height, `${where} covers ${overlap} px`);
  }
});
