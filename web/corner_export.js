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
import { records } from './store.js';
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
// then each child's lines.
async function exportRecords(one) {
  tell('corner-status', '');
  const child = $('report-child').value;
  const kept = (await records()).filter((r) => !one || r.child === child);
  if (kept.every((r) => r.lines === '')) return tell('corner-status', say('noAnswers'));
  if (one) return download(await fileName(child), kept[0].text);
  const header = (kept.find((r) => r.header !== '') || { header: '' }).header;
  download(await exportName('tsv'), header + kept.map((r) => r.lines).join(''));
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
