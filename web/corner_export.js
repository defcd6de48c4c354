// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's export and gathering. Export: every child of this device in
// one file, or the chosen child alone, as the desktop's record files (each
// line names its child, so one file of a whole class is a record the
// desktop's report reads). Gathering: the files of other devices, many at
// once, by the picker or dropped anywhere on the corner, read whole and
// reported with this device's records as one class.
import { forgetGathered, gather, gatheredCount, showReport, today } from './corner_report.js';
import { $, tell } from './dom.js';
import { fileName } from './report_module.js';
import { records } from './store.js';
import { say } from './words.js';

function download(name, text) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], { type: 'text/tab-separated-values' }));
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
  download(`kalvo-${today()}.tsv`, header + kept.map((r) => r.lines).join(''));
}

export function showGathered() {
  tell('gathered', gatheredCount() ? say('gathered', gatheredCount()) : '');
  $('gather-clear').hidden = gatheredCount() === 0;
}

async function gatherFiles(files) {
  const read = await Promise.all(
    [...files].map(async (f) => {
      try {
        return { name: f.name, text: await f.text() };
      } catch (e) {
        tell('corner-status', say('unreadable', f.name));
        return null;
      }
    }),
  );
  gather(read.filter((f) => f !== null));
  showGathered();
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
  $('gather-clear').addEventListener('click', () => {
    forgetGathered();
    showGathered();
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
