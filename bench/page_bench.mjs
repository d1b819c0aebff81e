// What the page costs in headless Chromium (software rendering, no GPU), on the same run as
// tools/window_cpu.sh measures for the desktop window: both movers at rest, the settings the
// window starts with.
//   node bench/page_bench.mjs ticks [count]   a tick plus its drawing: median and 90th percentile
//   node bench/page_bench.mjs cpu [seconds]   CPU of all the browser's processes while the run
//                                             animates (after its first 2 s), and their memory
//                                             beside the same browser's with an empty tab
// The page is the one the desktop build makes (build/page/web/dist), or SONICLE2_PAGE_DIR's.
import { readFileSync, readdirSync } from 'node:fs';
import { distDir, newContext, openPage, serve } from '../web/tests/browser.mjs';

const [mode = 'ticks', amount] = process.argv.slice(2);
if (!['ticks', 'cpu'].includes(mode) || (amount !== undefined && !(Number(amount) > 0))) {
  process.stderr.write('usage: page_bench.mjs ticks [count] | cpu [seconds]\n');
  process.exit(2);
}

// Every process under the browser's, with its CPU ticks and memory.
function processTree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  const all = [];
  const visit = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(root);
  return all;
}

function usage(pids) {
  let cpu = 0;
  let pss = 0;
  let rss = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      cpu += Number(fields[11]) + Number(fields[12]);
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return { cpu, pssMB: pss / 1024, rssMB: rss / 1024 };
}

const server = await serve(distDir);
const { browser, context } = await newContext();
// The browser runs as this script's child: everything under it but the script itself.
const browserProcesses = () => processTree(process.pid).filter((pid) => pid !== process.pid);
try {
  const page = await openPage(context, server.url);
  if (mode === 'ticks') {
    const count = Number(amount ?? 3000);
    const times = await page.evaluate((n) => {
      const { mainWindow } = globalThis.sonicle2;
      mainWindow.engine.start(20, 2);
      const spent = [];
      // Batches of 20 ticks: performance.now() is coarse in a page that is not cross-origin
      // isolated.
      for (let i = 0; i < n / 20; i++) {
        const from = performance.now();
        for (let k = 0; k < 20; k++) mainWindow.tick();
        spent.push((performance.now() - from) / 20);
      }
      return spent.sort((a, b) => a - b);
    }, count);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    console.log(`tick and drawing: median ${at(0.5).toFixed(3)} ms, 90th percentile ${at(0.9).toFixed(3)} ms (${times.length} batches of 20)`);
  } else {
    const seconds = Number(amount ?? 20);
    await page.click('#Start1');
    await page.waitForTimeout(2000);
    const before = usage(browserProcesses());
    await page.waitForTimeout(seconds * 1000);
    const after = usage(browserProcesses());
    await browser.close();
    // A browser of its own with an empty tab, as long: what the page adds is the page's own.
    const blank = await newContext();
    const emptyTab = await blank.context.newPage();
    await emptyTab.goto('about:blank');
    await emptyTab.waitForTimeout((seconds + 2) * 1000);
    const empty = usage(browserProcesses());
    await blank.browser.close();
    const hz = 100; // USER_HZ on Linux
    const share = (100 * (after.cpu - before.cpu)) / hz / seconds;
    console.log(`page: ${share.toFixed(2)} % of a core over ${seconds} s (all the browser's processes)`);
    console.log(
      `memory (PSS, all processes): ${after.pssMB.toFixed(0)} MB with the page running, ` +
        `${empty.pssMB.toFixed(0)} MB with an empty tab: the page adds ${(after.pssMB - empty.pssMB).toFixed(0)} MB`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
