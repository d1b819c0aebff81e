import { serve, newContext, openPage, distDir } from './browser.mjs';
const server = await serve(distDir);
const only = process.argv[2];
for (const [w, h, r, name] of [[390, 844, 3, 'phone'], [768, 1024, 2, 'tabletp'], [1024, 768, 2, 'tabletl'], [844, 390, 3, 'phonel']]) {
  if (only && only !== name) continue;
  const { browser, context } = await newContext({ viewport: { width: w, height: h }, deviceScaleFactor: r, hasTouch: true, isMobile: true });
  const page = await openPage(context, server.url);
  for (let i = 0; i < 3; i++) {
    await page.screenshot({ path: `/tmp/mob/${name}${i}.png` });
    const more = await page.evaluate(() => { const y = scrollY; scrollBy(0, innerHeight - 50); return scrollY !== y; });
    if (!more) break;
  }
  const info = await page.evaluate(() => ({ cls: document.getElementById('Form1').className, sw: document.documentElement.scrollWidth, cw: document.documentElement.clientWidth, sh: document.documentElement.scrollHeight }));
  console.log(name, JSON.stringify(info), page.errors.map(String));
  await browser.close();
}
await server.close();
