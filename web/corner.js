// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The grown-ups' corner: the record of answers and what is done with it,
// behind its gate (corner_gate.js). It holds the switch that turns the
// record off, the report (corner_report.js), export and gathering
// (corner_export.js), the class list (corner_class.js) and the storage's
// state (corner_storage.js). While it is open its keys are its own: the
// program sees none.
import { showClass, startClass } from './corner_class.js';
import { showGathered, startExport } from './corner_export.js';
import { ask, startGate } from './corner_gate.js';
import { startOutputs } from './corner_outputs.js';
import { showReport, startReport } from './corner_report.js';
import { startStorageNotice } from './corner_storage.js';
import { $ } from './dom.js';
import { recording, setRecording } from './recording.js';

const panel = $('corner');

function openGate() {
  panel.hidden = false;
  panel.dataset.state = 'gate';
  ask(false);
}

function open() {
  panel.dataset.state = 'open';
  $('record-switch').checked = recording();
  showClass();
  showGathered();
  window.dispatchEvent(new Event('kalvo-corner-open'));
  showReport();
  $('corner-close').focus();
}

function close() {
  panel.hidden = true;
  $('canvas').focus();
}

startGate({ held: openGate, answered: open });
startReport();
startOutputs();
startExport(panel);
startClass();
startStorageNotice();

$('corner-close').addEventListener('click', close);
$('record-switch').addEventListener('change', (e) => {
  if (!setRecording(e.target.checked)) e.target.checked = recording();
});
for (const type of ['keydown', 'keyup', 'keypress']) {
  document.addEventListener(
    type,
    (e) => {
      if (panel.hidden || panel.contains(e.target)) return;
      e.stopPropagation();
      if (type === 'keydown' && e.key === 'Escape') close();
    },
    true,
  );
  panel.addEventListener(type, (e) => {
    e.stopPropagation();
    if (type === 'keydown' && e.key === 'Escape') close();
  });
}
