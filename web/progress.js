// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The record of answers in the page: the program hands each answer's line
// to record(), which keeps it in the browser's own storage (nothing leaves
// the device); the progress view shows the program's own report of it and
// exports it as the same file the desktop keeps. A switch turns the record
// off. The child's name comes from ?child=NAME.
"use strict";
const KalvoProgress = (() => {
  const prefix = "kalvo.record.";   // + child: that child's record, as TSV text
  const switchKey = "kalvo.recording";  // "off": nothing is recorded
  let child = "child";
  let keptAs = null;  // the name the program keeps the record under
  let warned = false;

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function recording() {
    const s = storage();
    return s != null && s.getItem(switchKey) !== "off";
  }

  // The page's words for the command line: "child=NAME" names the child.
  function args(words) {
    const out = [];
    for (const w of words) {
      if (!w.startsWith("child=")) out.push(w);
      // The program takes a name of 1 to 64 bytes; any other keeps the default.
      else if (w.length > 6 && new TextEncoder().encode(w.slice(6)).length <= 64) child = w.slice(6);
      else console.warn("kalvo: a child's name is 1 to 64 bytes; recording as " + child);
    }
    return out.concat(["--child", child]);
  }

  // One line, appended under the header when the child's record starts.
  function record(name, header, line) {
    const s = storage();
    if (!recording()) return;
    keptAs = name;
    try {
      s.setItem(prefix + name, (s.getItem(prefix + name) || header) + line);
    } catch (e) {
      if (!warned) console.warn("kalvo: cannot keep the record of answers: " + e.message);
      warned = true;  // play goes on
    }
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

  // Each child's kept record, as one file of the report.
  function allRecords() {
    const s = storage();
    if (s == null) return [];
    const keys = [];
    for (let i = 0; i < s.length; ++i) if (s.key(i).startsWith(prefix)) keys.push(s.key(i));
    return keys.sort().map((k) => ({ name: k.slice(prefix.length), text: s.getItem(k) }));
  }

  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  }

  let panel, frame, status;
  async function showReport() {
    status.textContent = "";
    try {
      const { output, warnings } = await KalvoReportModule.report(allRecords(), {
        format: "html", lang: document.documentElement.lang === "he" ? "he" : "en",
        from: null, to: null, days: null, child: null, today: today() });
      frame.srcdoc = output;
      status.textContent = warnings.join("; ");
    } catch (e) {
      status.textContent = "The report cannot be shown: " + e.message;
    }
  }

  function exportRecord() {
    const s = storage();
    const text = (s && s.getItem(prefix + (keptAs || child))) || "";
    if (text === "") {
      status.textContent = "אין תשובות לייצוא · No answers to export yet.";
      return;
    }
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "text/tab-separated-values" }));
    a.download = fileName(child);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  function open() {
    panel.hidden = false;
    document.getElementById("progress-record").checked = recording();
    showReport();
    document.getElementById("progress-close").focus();
  }
  function close() {
    panel.hidden = true;
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.focus();
  }

  function build() {
    const style = document.createElement("style");
    style.textContent = `
      #progress-open { position: fixed; top: 4px; right: 8px; font: 14px sans-serif; }
      #progress { position: fixed; inset: 24px; background: #fff; color: #222; display: flex;
                  flex-direction: column; font: 14px sans-serif; border-radius: 4px; z-index: 10; }
      #progress[hidden] { display: none; }
      #progress .bar { display: flex; gap: 12px; align-items: center; padding: 8px 12px;
                       border-bottom: 1px solid #ccc; flex-wrap: wrap; }
      #progress .bar .grow { flex: 1; }
      #progress iframe { flex: 1; border: 0; width: 100%; }
      #progress-status { color: #a33; }`;
    document.head.appendChild(style);
    const button = document.createElement("button");
    button.id = "progress-open";
    button.type = "button";
    button.textContent = "התקדמות · Progress";
    button.addEventListener("click", open);
    panel = document.createElement("div");
    panel.id = "progress";
    panel.hidden = true;
    panel.innerHTML = `<div class="bar">
        <strong>התקדמות · Progress</strong>
        <label><input type="checkbox" id="progress-record"> רישום התשובות · record the answers</label>
        <button type="button" id="progress-export">ייצוא · Export</button>
        <span id="progress-status"></span><span class="grow"></span>
        <button type="button" id="progress-close">סגירה · Close</button>
      </div><iframe id="progress-report" sandbox title="report"></iframe>`;
    // The button goes in the page's title line, where there is one.
    (document.querySelector("header") || document.body).append(button);
    document.body.append(panel);
    frame = document.getElementById("progress-report");
    status = document.getElementById("progress-status");
    document.getElementById("progress-close").addEventListener("click", close);
    document.getElementById("progress-export").addEventListener("click", exportRecord);
    document.getElementById("progress-record").addEventListener("change", (e) => {
      const s = storage();
      if (s) s.setItem(switchKey, e.target.checked ? "on" : "off");
    });
    // While the view is open its keys are its own: the program sees none.
    for (const type of ["keydown", "keyup", "keypress"])
      document.addEventListener(type, (e) => {
        if (panel.hidden) return;
        e.stopPropagation();
        if (type === "keydown" && e.key === "Escape") close();
      }, true);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", build);
  else build();

  return { arguments: args, record, fileName };
})();
