// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' corner's report of a class's year, as a cheap tablet
// shows it: N answers of 30 children (bench/class_record.awk) kept in the
// page's IndexedDB as the page keeps them, then in a fresh start of
// Debian's Chromium (headless) at four times less CPU
// (Emulation.setCPUThrottlingRate) the corner is opened, and the time from
// the grown-up's answer until the report is laid out and painted, the most
// the renderers held resident and the page's JavaScript heap are read.
// Beside it, in the same run, the same records through the report's module
// under Node.js at full speed. A figure to read, never a pass or fail.
// Build the page first (scripts/web.sh, then scripts/web.sh --test once,
// which installs playwright-core into the cache this finds it in).
//   node bench/report_page.js [--trace] [SITE_DIR] [ANSWERS...]   (default 100000 1000000)
// --trace: where the page's main thread spent the time until shown, from
// Chromium's trace (its own time by task: the module, script, parsing the
// report's page, style, layout, paint), and the time it waited (reading
// IndexedDB, which the browser's own process does).
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const kit = require("../tests/web/kit");

const tracing = process.argv[2] === "--trace";
const args = process.argv.slice(tracing ? 3 : 2);
const site = path.resolve(args[0] || "build-web/site");
const counts = args.length > 1 ? args.slice(1).map(Number) : [100000, 1000000];
const kThrottle = 4, kChildren = 30;
const header = "# kalvo answers, format 1\n" +
  "date\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n";

// The class's record, each child's lines apart: Map child -> [line].
function classRecord(answers) {
  const text = execFileSync("mawk", ["-v", `answers=${answers}`, "-v", `children=${kChildren}`,
                                     "-f", path.join(__dirname, "class_record.awk")],
                            { maxBuffer: 1 << 30, encoding: "utf8" });
  const byChild = new Map();
  let total = 0;
  for (const line of text.split("\n").slice(2)) {
    if (line === "") continue;
    const child = line.split("\t", 3)[2];
    if (!byChild.has(child)) byChild.set(child, []);
    byChild.get(child).push(line + "\n");
    ++total;
  }
  return { byChild, total, bytes: Buffer.byteLength(text) };
}

// The module alone, as the page runs it, under Node.js.
async function inNode(byChild) {
  const factory = require(site + "/kalvo_report.js");
  const wasmBinary = fs.readFileSync(site + "/kalvo_report.wasm");
  globalThis.KalvoReport = (options) => factory({ ...options, wasmBinary });
  // The page's module, which imports nothing, as an ES module of its text.
  const { report } = await import("data:text/javascript," +
                                  encodeURIComponent(fs.readFileSync(site + "/report_module.js", "utf8")));
  const files = [...byChild].map(([child, lines]) => ({ name: child + ".tsv", text: header + lines.join("") }));
  const start = process.hrtime.bigint();
  const r = await report(files, {
    format: "html", lang: "he", from: null, to: null, days: null, child: null, today: "2026-06-30" });
  return { ms: Number(process.hrtime.bigint() - start) / 1e6, chars: r.output.length };
}

// The renderers below this process: pid -> kB resident at most (VmHWM).
function renderers() {
  const parents = new Map(), found = new Map();
  for (const p of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, "utf8");
      parents.set(Number(p), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
      if (!fs.readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const hwm = /VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p}/status`, "utf8"));
      found.set(Number(p), Number(hwm[1]));
    } catch (e) {
      // The process ended while it was read.
    }
  }
  const ours = (pid) => {
    for (let p = parents.get(pid); p > 1; p = parents.get(p)) if (p === process.pid) return true;
    return false;
  };
  return new Map([...found].filter(([pid]) => ours(pid)));
}

// playwright-core where scripts/web.sh --test installed it.
function playwright() {
  const cache = process.env.KALVO_WEB_CACHE ||
    path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "kalvo-web");
  const npm = fs.readdirSync(cache).filter((d) => d.startsWith("npm-")).sort().pop();
  return require(path.join(cache, npm, "node_modules", "playwright-core"));
}

const launch = (profile) => playwright().chromium.launchPersistentContext(profile, {
  executablePath: process.env.KALVO_CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox"], viewport: { width: 1280, height: 800 }, locale: "he-IL" });

// Keeps the record in the page's store, a transaction a piece, then
// lets the page join the lines as it does at a start.
async function fill(origin, profile, byChild) {
  const context = await launch(profile);
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(origin + "/kalvo.html");
  await page.waitForFunction(() => document.getElementById("corner-open") !== null);
  const lines = [];
  for (const [child, texts] of byChild) for (const text of texts) lines.push({ child, text });
  await kit.keepLines(page, lines, [...byChild.keys()], header);
  // As a device keeps them from its next start on: a child's runs joined.
  await page.reload();
  await page.evaluate(async () => (await import("./store.js")).joined);
  await context.close();
}

// The corner opened at a quarter of the CPU: the time it took, the page's
// heap at most, the characters of the report, the renderers' most resident
// in all, before the corner opened, and the largest one's.
async function inPage(origin, profile) {
  const context = await launch(profile);
  const page = context.pages()[0] || (await context.newPage());
  page.on("pageerror", (e) => console.error("page error: " + e.message));
  await page.goto(origin + "/kalvo.html");
  await page.waitForFunction(() => document.getElementById("corner-open") !== null);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: kThrottle });
  // The grown-up's way in; the clock starts at the answer.
  const b = await page.locator("#corner-open").boundingBox();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  await kit.sleep(2300);
  await page.mouse.up();
  await page.locator("#gate-answer").waitFor({ timeout: 20000 });
  const [, x, y] = /(\d+) × (\d+)/.exec(await page.textContent("#gate-question"));
  await page.fill("#gate-answer", String(x * y));
  const before = renderers();
  let heap = 0;
  const sample = setInterval(() => {
    cdp.send("Runtime.getHeapUsage").then((h) => { heap = Math.max(heap, h.usedSize); }, () => {});
  }, 250);
  // Shown: the report's frame loaded (its page parsed whole) and two frames
  // painted after it, timed in the page from the grown-up's answer. (The
  // frame runs no script, so it is watched from the page around it.)
  await page.evaluate(() => {
    const frame = document.getElementById("report-frame");
    window.kalvoShown = new Promise((resolve) => {
      let start = 0;
      document.getElementById("gate").addEventListener("submit", () => { start = performance.now(); },
                                                      { capture: true });
      // The report made: handed to the frame.
      let made = 0;
      new MutationObserver(() => { made = made || performance.now() - start; })
        .observe(frame, { attributes: true, attributeFilter: ["srcdoc"] });
      frame.addEventListener("load", () => {
        if (frame.srcdoc !== "")
          requestAnimationFrame(() => requestAnimationFrame(
            () => resolve({ ms: performance.now() - start, made, chars: frame.srcdoc.length })));
      });
    });
  });
  if (tracing)
    await cdp.send("Tracing.start", { transferMode: "ReturnAsStream", traceConfig: {
      includedCategories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "blink"] } });
  await page.click("#gate-ok");
  const shown = page.evaluate(() => window.kalvoShown);
  const failed = page.waitForFunction(() => document.getElementById("corner-status").textContent !== "",
                                      null, { timeout: 0, polling: 500 })
    .then(async () => { throw new Error("the corner says: " + (await page.textContent("#corner-status"))); });
  const { ms, made, chars } = await Promise.race([shown, failed]);
  failed.catch(() => {});  // ends with the browser
  clearInterval(sample);
  const h = await cdp.send("Runtime.getHeapUsage");
  heap = Math.max(heap, h.usedSize);
  const after = renderers();
  const spent = tracing ? await traced(cdp, ms) : null;
  await context.close();
  const sum = (m) => [...m.values()].reduce((s, v) => s + v, 0);
  return { ms, made, spent, heapMb: heap / 1e6, chars, renderersMb: sum(after) / 1024, beforeMb: sum(before) / 1024,
           largestMb: Math.max(...after.values()) / 1024, largestBeforeMb: Math.max(...before.values()) / 1024,
           count: after.size };
}

// The trace's main thread of the page: its own time by the name of what
// ran (time within an event nested in another counted to the inner one),
// over the `ms` until shown, the rest waited.
async function traced(cdp, ms) {
  const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.end");
  const { stream } = await done;
  let text = "";
  for (;;) {
    const r = await cdp.send("IO.read", { handle: stream, size: 1 << 20 });
    text += r.base64Encoded ? Buffer.from(r.data, "base64").toString() : r.data;
    if (r.eof) break;
  }
  await cdp.send("IO.close", { handle: stream });
  const events = JSON.parse(text);
  const list = Array.isArray(events) ? events : events.traceEvents;
  const main = list.find((e) => e.name === "thread_name" && e.args.name === "CrRendererMain" &&
                          list.some((f) => f.pid === e.pid && f.tid === e.tid && f.name === "ParseHTML"));
  if (!main) return null;
  const slices = list.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === "X" && e.dur > 0)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  // A call of script by where it is: "FunctionCall store.js:readRecords".
  const what = (e) => {
    const d = e.args && e.args.data;
    return e.name === "FunctionCall" && d && d.url ? `${e.name} ${d.url.replace(/.*\//, "")}:${d.functionName || "?"}` : e.name;
  };
  for (const e of slices) e.name = what(e);
  const own = new Map(), stack = [];
  for (const e of slices) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    if (stack.length) own.set(stack[stack.length - 1].name, (own.get(stack[stack.length - 1].name) || 0) - e.dur);
    own.set(e.name, (own.get(e.name) || 0) + e.dur);
    stack.push(e);
  }
  const busy = slices.filter((e) => e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask")
    .reduce((sum, e) => sum + e.dur, 0) / 1000;
  const top = [...own].sort((a, b) => b[1] - a[1]).slice(0, 10)
    .map(([name, us]) => `${name} ${(us / 1000).toFixed(0)} ms`);
  return `main thread busy ${busy.toFixed(0)} ms of ${ms.toFixed(0)} (waiting ${(ms - busy).toFixed(0)} ms); ` +
    top.join(", ");
}

(async () => {
  const { server, origin } = await kit.serve(site);
  for (const answers of counts) {
    const { byChild, total, bytes } = classRecord(answers);
    const node = await inNode(byChild);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kalvo-report-page-"));
    try {
      await fill(origin, profile, byChild);
      const p = await inPage(origin, profile);
      console.log(`${total} answers of ${byChild.size} children (${(bytes / 1e6).toFixed(1)} MB):\n` +
                  `  the corner at ${kThrottle}x less CPU: shown in ${(p.ms / 1000).toFixed(2)} s ` +
                  `(the report made in ${(p.made / 1000).toFixed(2)} s, then the frame's page), ` +
                  `renderers ${p.renderersMb.toFixed(0)} MB resident at most (${p.count} processes, ` +
                  `${p.beforeMb.toFixed(0)} MB before the corner opened; the largest ${p.largestMb.toFixed(0)} MB, ${p.largestBeforeMb.toFixed(0)} MB before), ` +
                  `JS heap ${p.heapMb.toFixed(0)} MB, the report page ${(p.chars / 1e6).toFixed(1)} M characters\n` +
                  `  the module alone under Node.js: ${(node.ms / 1000).toFixed(2)} s, ` +
                  `${(node.chars / 1e6).toFixed(1)} M characters` + (p.spent ? `\n  where: ${p.spent}` : ""));
    } finally {
      // The browser's helpers may still write into it as they end.
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (e) {
        console.warn(`the browser's profile ${profile} is left behind: ${e.message}`);
      }
    }
  }
  server.close();
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
