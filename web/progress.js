// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The grown-ups' corner: the record of answers and what is done with it.
// The program hands each answer's line to record(), which keeps it on the
// device (store.js); the corner shows the program's own report of it, of
// one child or all, over a period; exports every child in one file or one
// child alone, as the desktop's record files; gathers the files of other
// devices into one class's report; holds the class list the children pick
// their names from, and the switch that turns the record off. A child does
// not get in by chance: the button must be held for two seconds, and then
// a sum that only a grown-up works out must be answered.
"use strict";
const KalvoProgress = (() => {
  const switchKey = "kalvo.recording";  // "off": nothing is recorded
  const kHoldMs = 2000;
  const say = (...words) => kalvoWords.say(...words);
  let gathered = [];  // [{ name, text }]: files of other devices

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function recording() {
    const s = storage();
    return s == null || s.getItem(switchKey) !== "off";
  }

  // One answer's line, under the header when the child's record starts.
  function record(name, header, line) {
    if (recording()) kalvoStore.append(name, header, line);
  }

  // The desktop's file name (file_name_for in src/platform/record/
  // answer_line.cpp): letters of any script, digits, marks and inner blanks
  // stay; '/', '\\', the signs a shell reads as its own, '%', control and
  // invisible characters, and a leading dot, dash or blank or a trailing
  // blank or dot become %HH, byte by byte.
  const escapedSigns = "/\\:*?\"<>|%$`'!&;()[]{}#~^";
  const invisible = [
    [0x00a0, 0x00a0], [0x00ad, 0x00ad], [0x034f, 0x034f], [0x061c, 0x061c], [0x115f, 0x1160],
    [0x1680, 0x1680], [0x17b4, 0x17b5], [0x180b, 0x180f], [0x2000, 0x200f], [0x2028, 0x202f],
    [0x205f, 0x206f], [0x3000, 0x3000], [0x3164, 0x3164], [0xfe00, 0xfe0f], [0xfeff, 0xfeff],
    [0xffa0, 0xffa0], [0xfff0, 0xffff], [0xe0000, 0xe0fff],
  ];
  function keptInFileName(ch, first, last) {
    const cp = ch.codePointAt(0);
    if (cp < 0x20 || cp === 0x7f || (cp >= 0x80 && cp <= 0x9f)) return false;
    if (cp < 0x80) {
      if (escapedSigns.includes(ch)) return false;
      if (first && (ch === "." || ch === "-" || ch === " ")) return false;
      return !(last && (ch === " " || ch === "."));
    }
    // A lone surrogate is no character: TextEncoder makes it U+FFFD, escaped.
    if (cp >= 0xd800 && cp <= 0xdfff) return false;
    return !invisible.some(([a, b]) => cp >= a && cp <= b);
  }
  function fileName(name) {
    const chars = Array.from(name);
    let out = "";
    chars.forEach((ch, i) => {
      if (keptInFileName(ch, i === 0, i === chars.length - 1)) return void (out += ch);
      for (const b of new TextEncoder().encode(ch))
        out += "%" + b.toString(16).toUpperCase().padStart(2, "0");
    });
    return out + ".tsv";
  }

  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  }

  const $ = (id) => document.getElementById(id);
  let panel, frame;
  const tell = (id, text) => { $(id).textContent = text; };

  // The report of this device's records and the gathered files, as the
  // corner's choices of child and period ask.
  let asked = 0;  // the latest report asked for: a slower earlier one must not replace it
  async function showReport() {
    const mine = ++asked;
    tell("progress-status", "");
    try {
      const kept = await kalvoStore.records();
      fillChildren(kept.map((r) => r.child));
      const files = kept.map((r) => ({ name: fileName(r.child), text: r.text })).concat(gathered);
      const days = $("report-days").value.trim();
      if (days !== "" && !/^[1-9][0-9]*$/.test(days)) throw new Error(say("badDays"));
      const { output, warnings } = await KalvoReportModule.report(files, {
        format: "html", lang: kalvoWords.lang, from: $("report-from").value || null,
        to: $("report-to").value || null, days: days || null, child: $("report-child").value || null,
        today: today(), classList: await kalvoChild.names() });
      if (mine !== asked) return;
      frame.srcdoc = output;
      tell("progress-status", warnings.join(" · "));
    } catch (e) {
      if (mine === asked) tell("progress-status", say("reportError", e && e.message));
    }
  }

  // The report's choice of child: everyone, or one child of this device.
  function fillChildren(children) {
    const select = $("report-child");
    const chosen = select.value;
    const names = [...new Set(children.concat(kalvoChild.parse(kalvoChild.ownList()).names))].sort();
    select.replaceChildren(new Option(say("allChildren"), ""), ...names.map((n) => new Option(n, n)));
    select.value = names.includes(chosen) ? chosen : "";
  }

  function download(name, text) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "text/tab-separated-values" }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  // One child's record as its own file, or every child in one: one header,
  // then each child's lines (each line names its child).
  async function exportRecords(one) {
    tell("progress-status", "");
    const child = $("report-child").value;
    const kept = (await kalvoStore.records()).filter((r) => !one || r.child === child);
    if (kept.every((r) => r.lines === "")) return tell("progress-status", say("noAnswers"));
    if (one) return download(fileName(child), kept[0].text);
    const header = (kept.find((r) => r.header !== "") || { header: "" }).header;
    download(`kalvo-${today()}.tsv`, header + kept.map((r) => r.lines).join(""));
  }

  // Files of other devices, many at once; read whole, reported as one class.
  async function gather(files) {
    const read = await Promise.all([...files].map(async (f) => {
      try {
        return { name: f.name, text: await f.text() };
      } catch (e) {
        tell("progress-status", say("unreadable", f.name));
        return null;
      }
    }));
    gathered = gathered.concat(read.filter((f) => f !== null));
    showGathered();
    showReport();
  }
  function showGathered() {
    tell("gathered", gathered.length ? say("gathered", gathered.length) : "");
    $("gather-clear").hidden = gathered.length === 0;
  }

  // The class list as kept on this device; without one, the server's.
  function showClass(message) {
    const own = kalvoChild.ownList();
    $("class-list").value = own !== null ? own : "";
    const server = kalvoChild.serverNames();
    tell("class-status", message || (own !== null ? say("classKept", kalvoChild.parse(own).names.length)
                                      : server.length ? say("classServer", server.length) : say("classNone")));
  }
  function saveClass() {
    const { names, refused } = kalvoChild.parse($("class-list").value);
    kalvoChild.setOwnList(names.length ? names.join("\n") + "\n" : null);
    showClass((names.length ? say("classSaved", names.length) : say("classNone")) +
              (refused.length ? " " + say("classRefused", refused.join(", ")) : ""));
  }

  // The storage's state, in the corner and on the page.
  function showStorage({ failure, persisted }) {
    const notice = $("record-notice");
    if (notice) notice.hidden = failure === null;
    // The notice's line takes room from the screen.
    if (typeof kalvoLayout !== "undefined" && document.body.dataset.state !== "loading") kalvoLayout.fit();
    const corner = $("progress-notice");
    corner.hidden = failure === null;
    const why = failure && (failure.name === "QuotaExceededError" ? say("storageFull") : failure.message || failure.name);
    corner.textContent = failure ? say("notKeptCorner", why) : "";
    tell("progress-persist", persisted === true ? say("persisted") : persisted === false ? say("notPersisted") : "");
  }

  // The gate: a question a grown-up answers, a new one after each wrong answer.
  let answer = 0;
  function ask(again) {
    const a = 12 + Math.floor(Math.random() * 8), b = 6 + Math.floor(Math.random() * 4);
    answer = a * b;
    tell("gate-question", say("gateQuestion", `\u2066${a} × ${b}\u2069`));
    tell("gate-status", again ? say("gateWrong") : "");
    $("gate-answer").value = "";
    $("gate-answer").focus();
  }
  function openGate() {
    panel.hidden = false;
    panel.dataset.state = "gate";
    ask(false);
  }
  function openCorner() {
    panel.dataset.state = "open";
    $("progress-record").checked = recording();
    showClass();
    showGathered();
    showReport();
    $("progress-close").focus();
  }
  function close() {
    panel.hidden = true;
    const canvas = $("canvas");
    if (canvas) canvas.focus();
  }

  // The corner's button opens the gate only when held: a tap or a click
  // says so and does nothing else.
  function holdToOpen(button) {
    let timer = null;
    const start = (e) => {
      if (timer !== null || (e.type === "pointerdown" && e.button !== 0)) return;
      button.classList.add("holding");
      timer = setTimeout(() => {
        timer = null;
        button.classList.remove("holding");
        openGate();
      }, kHoldMs);
    };
    const stop = () => {
      if (timer === null) return;
      clearTimeout(timer);
      timer = null;
      button.classList.remove("holding");
      const hint = $("progress-hint");
      hint.hidden = false;
      clearTimeout(hint.timer);
      hint.timer = setTimeout(() => { hint.hidden = true; }, 3000);
    };
    button.addEventListener("pointerdown", (e) => {
      start(e);
      if (button.setPointerCapture) button.setPointerCapture(e.pointerId);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(type, stop);
    button.addEventListener("contextmenu", (e) => e.preventDefault());
    // A press leaves the keys where they were: with the program.
    button.addEventListener("mousedown", (e) => e.preventDefault());
    // From the keyboard: Enter or Space held; the program sees neither.
    button.addEventListener("keydown", (e) => {
      if (e.key !== "Enter" && e.key !== " ") return;
      e.preventDefault();
      e.stopPropagation();
      if (!e.repeat) start(e);
    });
    button.addEventListener("keyup", (e) => {
      if (e.key !== "Enter" && e.key !== " ") return;
      e.stopPropagation();
      stop();
    });
    button.addEventListener("click", (e) => e.preventDefault());
  }

  function build() {
    const style = document.createElement("style");
    style.textContent = `
      #progress-open { position: fixed; top: 4px; right: 8px; font: 14px sans-serif; }
      #progress-open.holding { background: linear-gradient(to left, #0a0 50%, #222 50%) right / 200% 100%;
                               transition: background-position ${kHoldMs}ms linear; background-position: left; }
      #progress-hint { position: fixed; top: 48px; inset-inline-end: 8px; z-index: 5; padding: 8px 12px;
                       pointer-events: none;
                       background: #ffff55; color: #000; border-radius: 6px; font: 15px sans-serif; }
      #progress { position: fixed; inset: 0; background: #fff; color: #222; font: 16px/1.4 sans-serif;
                  overflow: auto; z-index: 10; display: flex; flex-direction: column; }
      @media (min-width: 700px) and (min-height: 500px) { #progress { inset: 16px; border-radius: 6px; } }
      #progress[hidden], #progress [hidden] { display: none !important; }
      #progress .bar { display: flex; gap: 8px; align-items: center; padding: 6px 12px;
                       border-bottom: 1px solid #ccc; position: sticky; top: 0; background: #fff; }
      #progress h2 { margin: 0; font-size: 20px; flex: 1; }
      #progress h3 { margin: 0 0 4px; font-size: 16px; width: 100%; }
      #progress section { display: flex; flex-wrap: wrap; gap: 8px; align-items: center; padding: 8px 12px;
                          border-bottom: 1px solid #eee; }
      #progress button, #progress .button, #progress select, #progress input:not([type=checkbox]) {
        min-height: 44px; min-width: 44px; box-sizing: border-box; font: inherit; padding: 4px 12px;
        border: 1px solid #888; border-radius: 6px; background: #f4f4f4; color: #222; }
      #progress .button { display: inline-flex; align-items: center; cursor: pointer; }
      #progress .switch, #progress .field { display: inline-flex; align-items: center; gap: 8px; min-height: 44px; }
      #progress .switch input { width: 28px; height: 28px; margin: 0; }
      #progress input[type=number] { width: 6em; }
      #progress textarea { width: 100%; min-height: 7em; box-sizing: border-box; font: inherit; }
      #progress .file { position: absolute; width: 1px; height: 1px; opacity: 0; }
      #progress .file:focus-visible + .button { outline: 2px solid #06c; }
      #progress .note { color: #555; width: 100%; margin: 0; }
      #progress .warn { color: #a00; font-weight: bold; margin: 0; padding: 8px 12px; }
      #progress.dropping #gather { background: #e6f2ff; outline: 2px dashed #06c; }
      #progress #gate { padding: 24px 12px; display: flex; flex-wrap: wrap; gap: 8px; align-items: center; }
      #progress #gate label { width: 100%; font-size: 20px; }
      #progress[data-state="gate"] #corner, #progress[data-state="open"] #gate { display: none; }
      #progress iframe { display: block; height: 70vh; border: 0; width: 100%; }
      #progress #report-area { border-bottom: 1px solid #eee; }
      /* Wide: the controls in a column beside the report. */
      @media (min-width: 900px) {
        #corner { display: grid; grid-template-columns: minmax(320px, 28em) 1fr; align-items: start; }
        #corner > * { grid-column: 1; }
        #corner > #report-area { grid-column: 2; grid-row: 1 / span 20; position: sticky; top: 57px;
                                 border-inline-start: 1px solid #ccc; border-bottom: 0; }
        #progress iframe { height: calc(100vh - 110px); }
      }
      #progress-status { color: #a33; }
      #progress .warn:empty { display: none; }`;
    document.head.appendChild(style);
    const button = document.createElement("button");
    button.id = "progress-open";
    button.type = "button";
    button.textContent = say("progress");
    button.title = say("holdHint");
    holdToOpen(button);
    const hint = document.createElement("div");
    hint.id = "progress-hint";
    hint.hidden = true;
    hint.setAttribute("role", "status");
    hint.textContent = say("holdHint");
    panel = document.createElement("div");
    panel.id = "progress";
    panel.hidden = true;
    panel.setAttribute("role", "dialog");
    panel.setAttribute("aria-labelledby", "progress-title");
    panel.innerHTML = `<div class="bar"><h2 id="progress-title"></h2>
        <button type="button" id="progress-close"></button></div>
      <form id="gate"><label for="gate-answer" id="gate-question"></label>
        <input id="gate-answer" inputmode="numeric" autocomplete="off" dir="ltr" size="6">
        <button type="submit" id="gate-ok"></button><p id="gate-status" class="warn"></p></form>
      <div id="corner">
        <p id="progress-notice" class="warn" role="alert" hidden></p>
        <section><label class="switch"><input type="checkbox" id="progress-record"> <span data-word="recordSwitch"></span></label>
          <p id="progress-persist" class="note"></p></section>
        <section><h3 data-word="reportTitle"></h3>
          <label class="field"><span data-word="child"></span> <select id="report-child"></select></label>
          <label class="field"><span data-word="from"></span> <input type="date" id="report-from"></label>
          <label class="field"><span data-word="to"></span> <input type="date" id="report-to"></label>
          <label class="field"><span data-word="days"></span> <input type="number" id="report-days" min="1" inputmode="numeric"></label>
          <button type="button" id="report-show" data-word="show"></button></section>
        <div id="report-area"><p id="progress-status" class="warn" role="status"></p>
          <iframe id="progress-report" sandbox></iframe></div>
        <section><h3 data-word="exportTitle"></h3>
          <button type="button" id="progress-export-all" data-word="exportAll"></button>
          <button type="button" id="progress-export" data-word="exportOne"></button></section>
        <section id="gather"><h3 data-word="gatherTitle"></h3>
          <input type="file" id="gather-files" class="file" multiple accept=".tsv,.txt,text/tab-separated-values,text/plain">
          <label for="gather-files" class="button" data-word="gatherPick"></label>
          <span data-word="gatherDrop"></span> <strong id="gathered"></strong>
          <button type="button" id="gather-clear" data-word="gatherClear"></button></section>
        <section><h3 data-word="classTitle"></h3><p class="note" data-word="classHelp"></p>
          <textarea id="class-list" dir="auto" spellcheck="false"></textarea>
          <input type="file" id="class-file" class="file" accept=".txt,text/plain">
          <label for="class-file" class="button" data-word="classLoad"></label>
          <button type="button" id="class-save" data-word="classSave"></button>
          <p id="class-status" class="note" role="status"></p></section>
      </div>`;
    for (const e of panel.querySelectorAll("[data-word]")) e.textContent = say(e.dataset.word);
    // The button goes in the page's title line, where there is one.
    (document.querySelector("header") || document.body).append(button);
    document.body.append(hint, panel);
    frame = $("progress-report");
    frame.title = say("reportTitle");
    tell("progress-title", say("progress"));
    tell("progress-close", say("close"));
    tell("gate-ok", say("ok"));
    $("progress-close").addEventListener("click", close);
    $("gate").addEventListener("submit", (e) => {
      e.preventDefault();
      if (Number($("gate-answer").value.trim()) === answer && $("gate-answer").value.trim() !== "") openCorner();
      else ask(true);
    });
    $("progress-export-all").addEventListener("click", () => exportRecords(false));
    $("progress-export").addEventListener("click", () => {
      if ($("report-child").value === "") return tell("progress-status", say("pickChild"));
      exportRecords(true);
    });
    $("report-show").addEventListener("click", showReport);
    $("report-child").addEventListener("change", () => {
      $("progress-export").disabled = $("report-child").value === "";
      showReport();
    });
    $("progress-export").disabled = true;
    $("gather-files").addEventListener("change", (e) => {
      gather(e.target.files);
      e.target.value = "";
    });
    $("gather-clear").addEventListener("click", () => {
      gathered = [];
      showGathered();
      showReport();
    });
    // Files dropped anywhere on the corner are gathered.
    panel.addEventListener("dragover", (e) => {
      if (panel.dataset.state !== "open") return;
      e.preventDefault();
      panel.classList.add("dropping");
    });
    panel.addEventListener("dragleave", (e) => {
      if (e.target === panel || !panel.contains(e.relatedTarget)) panel.classList.remove("dropping");
    });
    panel.addEventListener("drop", (e) => {
      panel.classList.remove("dropping");
      if (panel.dataset.state !== "open") return;
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length) gather(e.dataTransfer.files);
    });
    $("class-file").addEventListener("change", async (e) => {
      const f = e.target.files[0];
      e.target.value = "";
      if (!f) return;
      try {
        $("class-list").value = await f.text();
        saveClass();
      } catch (err) {
        tell("class-status", say("unreadable", f.name));
      }
    });
    $("class-save").addEventListener("click", saveClass);
    $("progress-record").addEventListener("change", (e) => {
      const s = storage();
      try {
        if (s) s.setItem(switchKey, e.target.checked ? "on" : "off");
      } catch (err) {
        e.target.checked = recording();
      }
    });
    // While the corner is open its keys are its own: the program sees none.
    for (const type of ["keydown", "keyup", "keypress"]) {
      document.addEventListener(type, (e) => {
        if (panel.hidden || panel.contains(e.target)) return;
        e.stopPropagation();
        if (type === "keydown" && e.key === "Escape") close();
      }, true);
      panel.addEventListener(type, (e) => {
        e.stopPropagation();
        if (type === "keydown" && e.key === "Escape") close();
      });
    }
    kalvoStore.watch(showStorage);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", build);
  else build();

  return { record, fileName };
})();
