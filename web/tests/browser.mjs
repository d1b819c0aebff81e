// What the page's tests share: Debian's Chromium, headless, driven by playwright-core, and a
// small server on loopback for the served folder.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

// Where the build put the page (the CMake test passes it); next to it, the single file.
export const pageDir = resolve(process.env.SONICLE2_PAGE_DIR ?? 'build-web/web');
export const distDir = join(pageDir, 'dist');
export const singleFile = join(pageDir, 'sonicle2.html');

const kChromium = process.env.SONICLE2_CHROMIUM ?? '/usr/bin/chromium';

// Without the background-networking flags Chromium keeps trying the closed network.
const kFlags = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// A browser of its own and a context in it, at the size the tests look at.
export async function newContext(options = {}) {
  const browser = await chromium.launch({ executablePath: kChromium, headless: true, args: kFlags });
  const context = await browser.newContext({ viewport: { width: 900, height: 700 }, ...options });
  return { browser, context };
}

// For a test file whose tests share one browser: the served folder and the browser, opened
// before the tests and closed after them; the fields are there once the tests run. With
// clockStopped the pages' frame clock moves only when a test says (page.clock.runFor).
export function sharedBrowser({ clockStopped = false } = {}) {
  const shared = {};
  before(async () => {
    shared.server = await serve(distDir);
    Object.assign(shared, await newContext());
    if (clockStopped) await stopClock(shared.context);
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// For a test file whose every test starts a browser of its own: a function that opens the
// served page in a new browser with its frame clock stopped; all are closed after the tests.
export function freshPages() {
  let server;
  const browsers = [];
  before(async () => {
    server = await serve(distDir);
  });
  after(async () => {
    for (const browser of browsers) await browser.close();
    await server?.close();
  });
  return async (options = {}) => {
    const { browser, context } = await newContext(options);
    browsers.push(browser);
    await stopClock(context);
    return openPage(context, server.url);
  };
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the folder on a free loopback port; resolves to { url, close }. With lastModified
// (a Date) every file says it was last changed then, and nothing else about caching, as many
// servers do: the browser may then keep it for a tenth of its age without asking again.
export function serve(dir, { lastModified = null } = {}) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' };
      if (lastModified) headers['Last-Modified'] = lastModified.toUTCString();
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

// Opens the page and waits until the module has started.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]');
  page.errors = errors;
  return page;
}

// Timers and the page's clock stand still until the test moves them (clock.runFor).
export async function stopClock(context) {
  await context.clock.install({ time: new Date('2026-01-05T08:00:00Z') });
  await context.clock.pauseAt(new Date('2026-01-05T08:00:01Z'));
}

// The session's control state, as the page's engine has it.
export const controlState = (page) => page.evaluate(() => globalThis.sonicle2.engine.controlState);

// A hash of the scene's pixels: equal hashes, the same frame.
export const sceneHash = (page) =>
  page.evaluate(() => {
    const c = document.getElementById('wykres1');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let h = 0;
    for (let i = 0; i < data.length; i++) h = (Math.imul(h, 31) + data[i]) | 0;
    return h;
  });
