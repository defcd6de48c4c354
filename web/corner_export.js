// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's export and gathering. Export: every child of this device in
// one file, or the chosen child alone, as the desktop's record files (each
// line names its child, so one file of a whole class is a record the
// desktop's report reads). Gathering: the files of other devices, many at
// once, by the picker or dropped anywhere on the corner, read whole,
// kept on this device until cleared (gathered_store.js) and reported with
// this device's records as one class. The whole class's export is named
// after the device and its moment (device.js).
import { setGatherNotes, showReport } from './corner_report.js';
import { exportName } from './device.js';
import { $, tell } from './dom.js';
import { clearGathered, gatheredFiles, keepGathered } from './gathered_store.js';
import { fileName } from './report_module.js';
import { readRecords } from './store.js';
import { say } from './words.js';

// Hands `data` (text or bytes) to the browser as a file to save.
export function download(name, data, type = 'text/tab-separated-values') {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([data], { type }));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// One child's record as its own file, or every child in one: one header,
// then each child's lines. The lines go into the file as they are read
// (store.js), a child's a blob at a time, so that no record is held whole.
async function exportRecords(one) {
  tell('corner-status', '');
  const child = $('report-child').value;
  let headers = new Map();
  const blobs = new Map(); // child -> Blob of its lines so far
  await readRecords({
    start: (h) => {
      headers = h;
    },
    lines: (batch) => {
      const texts = new Map();
      for (const l of batch)
        if (!one || l.child === child) (texts.get(l.child) || texts.set(l.child, []).get(l.child)).push(l.text);
      for (const [c, t] of texts) blobs.set(c, new Blob(blobs.has(c) ? [blobs.get(c), ...t] : t));
    },
  });
  const kept = [...blobs.keys()].sort();
  if (kept.every((c) => blobs.get(c).size === 0)) return tell('corner-status', say('noAnswers'));
  if (one) return download(await fileName(child), new Blob([headers.get(child) || '', blobs.get(child)]));
  const header = headers.get(kept.find((c) => headers.get(c))) || '';
  download(await exportName('tsv'), new Blob([header, ...kept.map((c) => blobs.get(c))]));
}

export async function showGathered() {
  const count = (await gatheredFiles().catch(() => [])).length;
  tell('gathered', count ? say('gathered', count) : '');
  $('gather-clear').hidden = count === 0;
}

async function gatherFiles(files) {
  const read = await Promise.all(
    [...files].map(async (f) => {
      try {
        // Its bytes, as the desktop reads the file: no decoder between.
        return { name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) };
      } catch (e) {
        tell('corner-status', say('unreadable', f.name));
        return null;
      }
    }),
  );
  try {
    // The same file again, by another name or a drop, is gathered once, and
    // the report says so.
    const again = await keepGathered(read.filter((f) => f !== null));
    setGatherNotes(again.map((name) => say('gatheredAgain', name)));
  } catch (e) {
    tell('corner-status', say('gatherNotKept', e && e.message));
  }
  await showGathered();
  showReport();
}

export function startExport(panel) {
  $('export-all').addEventListener('click', () => exportRecords(false));
  $('export-one').addEventListener('click', () => {
    if ($('report-child').value === '') return tell('corner-status', say('pickChild'));
    exportRecords(true);
  });
  $('gather-files').addEventListener('change', (e) => {
    gatherFiles(e.target.files);
    e.target.value = '';
  });
  $('gather-clear').addEventListener('click', async () => {
    setGatherNotes([]);
    await clearGathered().catch((e) => tell('corner-status', say('gatherNotKept', e && e.message)));
    await showGathered();
    showReport();
  });
  // Files dropped anywhere on the open corner are gathered.
  panel.addEventListener('dragover', (e) => {
    if (panel.dataset.state !== 'open') return;
    e.preventDefault();
    panel.classList.add('dropping');
  });
  panel.addEventListener('dragleave', (e) => {
    if (e.target === panel || !panel.contains(e.relatedTarget)) panel.classList.remove('dropping');
  });
  panel.addEventListener('drop', (e) => {
    panel.classList.remove('dropping');
    if (panel.dataset.state !== 'open') return;
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) gatherFiles(e.dataTransfer.files);
  });
}
