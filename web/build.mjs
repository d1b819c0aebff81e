// Builds the page from the WebAssembly module and the sources in src/:
//   OUT/dist/         a folder to serve: index.html, sonicle2.js, sonicle2.wasm, sw.js
//   OUT/sonicle2.html everything in one file, the module too, for file:// and no network
// Usage: node build.mjs --wasm PATH/sonicle2.wasm --out DIR
import { mkdirSync, readFileSync, writeFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createHash } from 'node:crypto';
import { enumsModule, readEnums } from './cpp_enums.mjs';
import { clientMarkup, flowStyle, menuMarkup } from './window_markup.mjs';
import { appIcons } from './app_icons.mjs';

const here = dirname(fileURLToPath(import.meta.url));

function fail(message) {
  process.stderr.write(`build.mjs: ${message}\n`);
  process.exit(2);
}

function parseFlags(argv) {
  const flags = {};
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag !== '--wasm' && flag !== '--out') fail(`unknown flag '${flag}' (give --wasm PATH --out DIR)`);
    if (value === undefined) fail(`${flag} needs a value`);
    if (flags[flag]) fail(`${flag} given twice`);
    flags[flag] = value;
  }
  if (!flags['--wasm'] || !flags['--out']) fail('give --wasm PATH --out DIR');
  try {
    if (!statSync(flags['--wasm']).isFile()) fail(`${flags['--wasm']} is not a file`);
  } catch {
    fail(`${flags['--wasm']} not found`);
  }
  return { wasm: resolve(flags['--wasm']), out: resolve(flags['--out']) };
}

const { wasm, out } = parseFlags(process.argv.slice(2));
let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  fail(`esbuild is missing: run 'npm ci' in ${here}`);
}

// What the page takes from the C++ at build time: the numbering of the enums it shares with the
// module, read from their headers, and the table of the window's parts and the window's texts,
// read from the module itself (run once here, its one import answered by a stub).
const enums = readEnums(join(here, '../src'));
const wasmBytes = readFileSync(wasm);
const stubs = new Proxy({}, { get: () => new Proxy({}, { get: () => () => 0 }) });
const built = await WebAssembly.instantiate(wasmBytes, stubs);
const x = built.instance.exports;
x._initialize?.();
const moduleText = (at) => {
  const memory = new Uint8Array(x.memory.buffer);
  let end = at;
  while (memory[end] !== 0) end++;
  return new TextDecoder().decode(memory.subarray(at, end));
};
const parts = JSON.parse(moduleText(x.sonicle2_window_parts()));
const markup = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const windowText = (name) => {
  if (!(name in enums.Text)) fail(`index.html asks for a text Text::${name}, which src/present/texts.h lacks`);
  return moduleText(x.sonicle2_text(enums.Text[name]));
};
// import { ControlState, ... } from 'sonicle2:enums'; import parts from 'sonicle2:parts'.
const fromCpp = {
  name: 'from-cpp',
  setup(b) {
    b.onResolve({ filter: /^sonicle2:/ }, (args) => ({ path: args.path, namespace: 'from-cpp' }));
    b.onLoad({ filter: /.*/, namespace: 'from-cpp' }, (args) => ({
      contents: args.path === 'sonicle2:enums' ? enumsModule(enums) : `export default ${JSON.stringify(parts)};`,
      loader: 'js',
    }));
  },
};

// The sound's worklet runs in a scope of its own: it is bundled on its own and handed to the
// page's script as text, so that the single file carries it too.
const worklet = await esbuild.build({
  entryPoints: [join(here, 'src/sound_worklet.js')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  legalComments: 'none',
  write: false,
});
const bundle = await esbuild.build({
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  legalComments: 'none',
  define: {
    SONICLE2_SOUND_WORKLET: JSON.stringify(worklet.outputFiles[0].text),
    // Said where the module itself could not be had, so it is taken from it here.
    SONICLE2_COULD_NOT_START: JSON.stringify(windowText('CouldNotStart')),
  },
  // The Help windows' picture strip goes into the script, so the single file needs nothing else.
  loader: { '.jpg': 'dataurl' },
  plugins: [fromCpp],
  write: false,
});
const script = bundle.outputFiles[0].text;
const style = (
  await esbuild.build({ entryPoints: [join(here, 'src/style.css')], bundle: true, minify: true, write: false })
).outputFiles[0].text + flowStyle(parts.controls, enums);
// The window's menu and client area from the table, its texts from the module.
const template = readFileSync(join(here, 'index.html'), 'utf8')
  .replace('<!--menu-->', menuMarkup(parts.menu, enums))
  .replace('<!--client-->', clientMarkup(parts.controls, enums))
  .replace(/<!--text:(\w+)-->/g, (_, name) => markup(windowText(name)))
  // A button's text with its access letter underlined: "&Yes" is <u>Y</u>es.
  .replace(/<!--letter:(\w+)-->/g, (_, name) => markup(windowText(name)).replace(/&amp;(.)/, '<u>$1</u>'));
// The tab's icon is the program's, inside the page: no request for it, and none for favicon.ico.
const icon = readFileSync(join(here, '../src/app/resources/sonicle2.png')).toString('base64');
const iconLink = `<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,${icon}">`;

// A script inside the page must not close its own <script> element early.
const inlineSafe = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const page = (headExtra, scripts) =>
  template.replace('<!--style-->', `${iconLink}<style>${style}</style>${headExtra}`).replace('<!--script-->', scripts);

// The served folder. The service worker's cache is named by the content it holds, so a new build
// replaces the old cache instead of serving it.
const dist = join(out, 'dist');
mkdirSync(dist, { recursive: true });
// Opened from a disk, its script is refused (a file:// page may load no module): it says what to
// open instead.
const fromDisk =
  `<div id="fromDisk" class="notice" role="alert" hidden><p>${markup(windowText('CannotRunFromFile'))}</p>` +
  `<p>${markup(windowText('OpenSingleFile'))}</p></div>\n` +
  "<script>if (location.protocol === 'file:') { document.getElementById('stage').hidden = true; " +
  "document.getElementById('fromDisk').hidden = false; }</script>\n";
// Installed from the served folder (added to a tablet's home screen), the page opens as an app of
// its own, full-screen, with the program's icon; the service worker keeps those files too.
const icons = appIcons(join(here, '../src/app/resources/sonicle2_icon.xpm'), [192, 512]);
const manifest = {
  name: windowText('WindowTitle'),
  short_name: 'sonicle2',
  // The page's own description, one text for both.
  description: /<meta name="description" content="([^"]*)">/.exec(template)[1],
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: '#d4d4d4',
  theme_color: '#308cc6',
  icons: icons.map(({ file, size }) => ({ src: file, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' })),
};
const installable =
  '<link rel="manifest" href="manifest.webmanifest">' +
  `<link rel="apple-touch-icon" href="${icons[0].file}"><meta name="theme-color" content="${manifest.theme_color}">`;
const served = page(installable, `${fromDisk}<script type="module" src="sonicle2.js"></script>`);
const version = createHash('sha256')
  .update(served)
  .update(script)
  .update(wasmBytes)
  .update(JSON.stringify(manifest))
  .digest('hex')
  .slice(0, 16);
writeFileSync(join(dist, 'index.html'), served);
writeFileSync(join(dist, 'sonicle2.js'), script);
writeFileSync(join(dist, 'sonicle2.wasm'), wasmBytes);
writeFileSync(join(dist, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);
for (const { file, png } of icons) writeFileSync(join(dist, file), png);
writeFileSync(
  join(dist, 'sw.js'),
  readFileSync(join(here, 'src/service_worker.js'), 'utf8').replace('@VERSION@', version),
);

// The single file.
const single = page(
  '',
  `<script>globalThis.sonicle2Wasm="${wasmBytes.toString('base64')}";</script>\n` +
    `<script type="module">${inlineSafe(script)}</script>`,
);
writeFileSync(join(out, 'sonicle2.html'), single);
console.log(`page: ${dist}/ and ${join(out, 'sonicle2.html')} (${(Buffer.byteLength(single) / 1024).toFixed(0)} KiB)`);
