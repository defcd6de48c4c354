// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ESLint's rules for the page's JavaScript (scripts/lint_js.sh runs it):
// ES modules in the browser, but for its three classic scripts, each with
// the names its place gives it.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser },
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      eqeqeq: ['error', 'smart'],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // Loaded where modules are not: a page opened from the disk.
  { files: ['web/from_disk.js'], languageOptions: { sourceType: 'script' } },
  // The service worker; the build writes its list of files into it.
  { files: ['web/sw.js'], languageOptions: { sourceType: 'script', globals: globals.serviceworker } },
  // Emscripten puts it inside its own script, beside the runtime it calls,
  // and reads it with a parser of ES5.
  {
    files: ['web/rest.js'],
    languageOptions: {
      ecmaVersion: 5,
      sourceType: 'script',
      globals: {
        Module: 'readonly',
        runtimeKeepalivePush: 'readonly',
        runtimeKeepalivePop: 'readonly',
        callUserCallback: 'readonly',
        performance: 'readonly',
        queueMicrotask: 'readonly',
      },
    },
    rules: { 'no-var': 'off', 'prefer-const': 'off' },
  },
];
