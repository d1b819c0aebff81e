// The served page installs as an app: its manifest is valid, its icons are there at the sizes it
// gives and are the program's icon, pixel for pixel; installed, it starts with the network gone.
// The single file names no manifest: it needs nothing beside itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { distDir, newContext, openPage, serve, singleFile } from './browser.mjs';
import { decodePng, pngSize } from '../png.mjs';

const programIcon = decodePng(
  readFileSync(fileURLToPath(new URL('../../src/app/resources/sonicle2.png', import.meta.url))),
);

const manifestLink = (html) => /<link rel="manifest" href="([^"]+)">/.exec(html)?.[1];

test('the manifest is valid and its icons are the program icon at the sizes it says', () => {
  const link = manifestLink(readFileSync(join(distDir, 'index.html'), 'utf8'));
  assert.ok(link, 'the served page names its manifest');
  assert.equal(manifestLink(readFileSync(singleFile, 'utf8')), undefined, 'the single file names none');
  const manifest = JSON.parse(readFileSync(join(distDir, link), 'utf8'));
  assert.equal(manifest.name, 'Doppler effect');
  assert.ok(manifest.short_name.length > 0 && manifest.short_name.length <= 12, 'a short name fits under an icon');
  assert.equal(manifest.display, 'standalone');
  const base = new URL(link, 'https://school.example/sonicle2/');
  assert.ok(new URL(manifest.start_url, base).href.startsWith(new URL(manifest.scope, base).href), 'starts within its scope');
  const sizes = manifest.icons.map((icon) => icon.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `the sizes an installer asks for: ${sizes}`);
  for (const icon of manifest.icons) {
    assert.equal(icon.type, 'image/png');
    const bytes = readFileSync(join(distDir, icon.src));
    const { width, height } = pngSize(bytes);
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
    // Each pixel of the program's 32 x 32 icon is a square of the installed icon.
    const { rgba } = decodePng(bytes);
    const factor = width / programIcon.width;
    const differing = [];
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        const from = (Math.floor(y / factor) * programIcon.width + Math.floor(x / factor)) * 4;
        const at = (y * width + x) * 4;
        if (!rgba.subarray(at, at + 4).equals(programIcon.rgba.subarray(from, from + 4))) differing.push([x, y]);
      }
    assert.deepEqual(differing.slice(0, 5), [], `${icon.src}: the program's icon`);
  }
});

test('installed, the page and its manifest and icons come with the network gone', async () => {
  const server = await serve(distDir);
  const { browser, context } = await newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  try {
    const page = await openPage(context, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = JSON.parse(readFileSync(join(distDir, 'manifest.webmanifest'), 'utf8'));
    await context.setOffline(true);
    await server.close();
    // As the home screen opens it: its start address, in a page of its own.
    const installed = await openPage(context, new URL(manifest.start_url, server.url).href);
    await installed.locator('#Start1').tap();
    assert.equal(await installed.evaluate(() => globalThis.sonicle2.engine.controlState), 1, 'it runs');
    const files = ['manifest.webmanifest', ...manifest.icons.map((icon) => icon.src)];
    const fetched = await installed.evaluate(
      (files) => Promise.all(files.map((file) => fetch(file).then((r) => r.status, () => 'failed'))),
      files,
    );
    assert.deepEqual(fetched, files.map(() => 200), files.join(', '));
    assert.deepEqual([...page.errors, ...installed.errors], []);
  } finally {
    await browser.close();
  }
});
