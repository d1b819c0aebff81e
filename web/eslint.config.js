// eslint over the page's script, its build and its tests (npx eslint, from web/; CI runs it).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  // The page's script runs in the browser, its service worker and its sound in their own scopes.
  { files: ['src/**/*.js'], languageOptions: { globals: globals.browser } },
  { files: ['src/service_worker.js'], languageOptions: { globals: globals.serviceworker } },
  { files: ['src/sound_worklet.js'], languageOptions: { globals: globals.audioWorklet } },
  // The build runs under node; the tests too, and they hand functions to the browser.
  { files: ['build.mjs', 'png.mjs', 'app_icons.mjs'], languageOptions: { globals: globals.node } },
  {
    files: ['tests/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
