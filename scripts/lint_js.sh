#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the page's JavaScript (web/) with ESLint and its layout with
# Prettier, both pinned in tools/js/ and installed once, by npm, into a
# cache outside this tree: ${KALVO_WEB_CACHE:-~/.cache/kalvo-web}.
#   scripts/lint_js.sh        check
#   scripts/lint_js.sh --fix  lay the files out and fix what ESLint can
set -eu
cd "$(dirname "$0")/.."
fix=false
[ "${1:-}" = "--fix" ] && fix=true
scripts/deps.sh --lint

cache=${KALVO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-web}
# One folder per lock file, so that a change of version installs afresh.
dir=$cache/js-tools-$(sha256sum tools/js/package-lock.json | cut -c 1-16)
if [ ! -x "$dir/node_modules/.bin/eslint" ]; then
  mkdir -p "$dir"
  cp tools/js/package.json tools/js/package-lock.json "$dir/"
  (cd "$dir" && npm ci --silent --no-audit --no-fund)
fi
bin=$dir/node_modules/.bin
# The configuration requires its packages from there.
export NODE_PATH="$dir/node_modules"

if $fix; then
  "$bin/prettier" --config tools/js/prettier.json --log-level warn --write web/*.js
  "$bin/eslint" --config tools/js/eslint.config.cjs --fix web/
else
  "$bin/prettier" --config tools/js/prettier.json --check web/*.js
  "$bin/eslint" --config tools/js/eslint.config.cjs --max-warnings 0 web/
fi
echo "kalvo: the page's JavaScript is as ESLint and Prettier want it"
