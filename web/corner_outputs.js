// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the corner makes of its report for a teacher with only a tablet:
// the report printed (only the report, in its A4 layout, the overview
// alone if she asks), saved as a page, and the overview as a workbook,
// each named after the device and the moment (device.js).
import { download } from './corner_export.js';
import { makeReport } from './corner_report.js';
import { exportName } from './device.js';
import { $, tell } from './dom.js';
import { say } from './words.js';

const kXlsxType = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

// The report in a frame of its own, off the screen, printed from there: the
// browser prints that frame's page, not the corner around it.
async function printReport() {
  const { output } = await makeReport('html');
  const frame = $('print-frame');
  const loaded = new Promise((resolve) => frame.addEventListener('load', resolve, { once: true }));
  frame.srcdoc = output;
  await loaded;
  frame.contentDocument.body.classList.toggle('overview-only', $('print-overview').checked);
  frame.contentWindow.focus();
  frame.contentWindow.print();
}

async function saveReport() {
  const { output } = await makeReport('html');
  download(await exportName('html'), output, 'text/html');
}

async function makeWorkbook() {
  const { output } = await makeReport('xlsx');
  download(await exportName('xlsx'), output, kXlsxType);
}

function guarded(fn) {
  return async () => {
    tell('corner-status', '');
    try {
      await fn();
    } catch (e) {
      tell('corner-status', say('reportError', e && e.message));
    }
  };
}

export function startOutputs() {
  $('report-print').addEventListener('click', guarded(printReport));
  $('report-save').addEventListener('click', guarded(saveReport));
  $('report-xlsx').addEventListener('click', guarded(makeWorkbook));
}
