#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the browser page at the screens where the program waits, in
# Debian's Chromium in a real window under Xvfb (package xvfb), beside a
# static page. Build the page first (scripts/web.sh, then scripts/web.sh
# --test once, which installs playwright-core into the cache).
#   bench/page_cpu.sh [SITE_DIR] [SECONDS] [--probe] [--profile] [--threads] [--floors]
# (see bench/page_cpu.js for what each option adds)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build-web/site}
[ $# -gt 0 ] && shift
cache=${KALVO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-web}
NODE_PATH=$(ls -d "$cache"/npm-*/node_modules | tail -n 1)
export NODE_PATH
exec xvfb-run -a -s "-screen 0 1400x1200x24" node "$root/bench/page_cpu.js" "$site" "$@"
