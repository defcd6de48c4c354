#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The share on Apache httpd (mod_dav) on the loopback: a class folder of
# DEVICES devices x DAYS days (60 answers a day each) gathered by the
# teacher's `kalvo --report URL`, at her first look and at a second one
# with nothing changed (the listings alone); with SITE_DIR also by the
# page (bench/share_page.js, in headless Chromium); and what one send of a
# day of 60 answers costs a device: the bytes each way and the time.
# Figures to read, never a pass or fail.
#   bench/share_bench.sh [KALVO] [SITE_DIR] [DEVICES] [DAYS]
#   (default: build-check/kalvo, no page, 25, 180)
set -eu
kalvo=$(realpath "${1:-build-check/kalvo}")
site=${2:-}
devices=${3:-25}
days=${4:-180}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work"  # Apache's own user passes through it
server() { sh "$here/../tests/share/dav_server.sh" "$@"; }
trap 'server stop "$work/server" >/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/server"
port=$(server apache "$work/server" ${site:+"$(realpath "$site")"})
url=http://localhost:$port/records/class/
log=$work/server/access.log

# The class folder, written straight into the server's folder.
python3 - "$work/server/records/class" "$devices" "$days" <<'PY'
import datetime, os, random, sys
folder, devices, days = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(1)
header = ("# kalvo answers, format 1\n"
          "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n")
start = datetime.date(2026, 9, 1)
for d in range(devices):
    os.makedirs(f"{folder}/tab-{d:02d}", exist_ok=True)
    for k in range(days):
        day = (start + datetime.timedelta(days=k)).isoformat()
        lines = []
        for n in range(60):
            a, b = random.randrange(10), random.randrange(10)
            right = random.random() < 0.7
            lines.append(f"{day}\t{9 + n // 20:02d}:{n % 60:02d}:{(7 * n) % 60:02d}\tchild-{d:02d}-{n % 3}"
                         f"\taddition-practice\tup-to-16\t{a}+{b}=\t{a + b}\t{a + b if right else a + b + 1}"
                         f"\t{'right' if right else 'wrong'}\t{random.random() * 9:.1f}\n")
        with open(f"{folder}/tab-{d:02d}/{day}.tsv", "w") as f:
            f.write(header + "".join(lines))
PY
[ "$(id -u)" -eq 0 ] && chown -R www-data:www-data "$work/server/records"
echo "class folder: $devices devices x $days days, $(du -sk "$work/server/records/class" | cut -f1) kB"

mkdir -p "$work/teacher/kalvo"
printf 'user = teacher\npassword = teacher-pw\n' >"$work/teacher/kalvo/share"
chmod 600 "$work/teacher/kalvo/share"
# The requests and bytes of the log's lines from line $1 on.
requests() {
  tail -n +"$1" "$log" | awk '{ n[$2]++; up += $5; down += $6 } END {
    for (m in n) printf "%s %d, ", m, n[m]; printf "%d bytes up, %d bytes down\n", up, down }'
}
look() {
  from=$(($(wc -l <"$log") + 1))
  t0=$(date +%s%N)
  XDG_CONFIG_HOME=$work/teacher XDG_CACHE_HOME=$work/cache "$kalvo" --report --lang en \
    --csv "$work/class.csv" "$url"
  t1=$(date +%s%N)
  echo "desktop, $1: $(( (t1 - t0) / 1000000 )) ms (the report included); $(requests "$from")"
}
look "first look"
look "second look, nothing changed"
t0=$(date +%s%N)
"$kalvo" --report --lang en --csv "$work/class.csv" "$work/cache"
t1=$(date +%s%N)
echo "desktop, the report alone of the kept copies: $(( (t1 - t0) / 1000000 )) ms"

if [ -n "$site" ]; then
  NODE_PATH=${NODE_PATH:-} node "$here/share_page.js" "http://localhost:$port" "$url"
fi

# One send: a device's day of 60 answers, as the window's run sends it at its end.
mkdir -p "$work/device/kalvo"
printf 'user = device\npassword = device-pw\ndevice = bench\n' >"$work/device/kalvo/share"
chmod 600 "$work/device/kalvo/share"
keys="2 3 2 1"
i=0
while [ $i -lt 60 ]; do keys="$keys 5 <Enter> <Enter>"; i=$((i + 1)); done
echo "$keys <Esc> <Esc> <Esc>" >"$work/keys"
from=$(($(wc -l <"$log") + 1))
XDG_CONFIG_HOME=$work/device "$kalvo" --headless --keys "$work/keys" --child bench \
  --record "$work/device/r.tsv" --share "$url" 2>/dev/null || true
tail -n +"$from" "$log" | awk -v size="$(wc -c <"$work/device/r.tsv")" '$2 == "PUT" { last = $0; up = $5; down = $6; us = $7 }
  END { printf "one send of a day of %d bytes: %d bytes up, %d bytes down, %.1f ms at the server\n", size, up, down, us / 1000 }'
# Its time at the device, as the sender's PUT takes it on the loopback.
python3 - "$url" "$work/device/r.tsv" <<'PY'
import base64, sys, time, urllib.request
url, path = sys.argv[1], sys.argv[2]
body = open(path, "rb").read()
auth = "Basic " + base64.b64encode(b"device:device-pw").decode()
times = []
for _ in range(20):
    req = urllib.request.Request(url + "bench/1980-01-01.tsv", data=body, method="PUT",
                                 headers={"Authorization": auth, "Content-Type": "text/tab-separated-values"})
    t = time.perf_counter()
    urllib.request.urlopen(req).read()
    times.append((time.perf_counter() - t) * 1000)
times.sort()
print(f"one send, round trip on the loopback: median {times[10]:.1f} ms (20 sends, a new connection each)")
PY
