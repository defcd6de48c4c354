// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's report: the program's own report (report_module.js) of this
// device's records and the files gathered from others, of one child or
// all, over the period the corner's fields ask.
import { listToChooseFrom, ownList, read } from './class_list.js';
import { $, tell } from './dom.js';
import { fileName, report } from './report_module.js';
import { gatheredFiles } from './gathered_store.js';
import { keepSetting, setting } from './settings.js';
import { records } from './store.js';
import { lang, say } from './words.js';

const kClassNameKey = 'kalvo.class.name'; // the class's name, for the report's header
const sources = []; // () => Promise<{ files: [{ name, text }], note }>: more records, as the class folder's
let asked = 0; // the latest report asked for: a slower earlier one must not replace it

let gatherNotes = []; // what the last gathering said: the files it had already

// The notes of the last gathering (the files it had already), for the report's status.
export function setGatherNotes(notes) {
  gatherNotes = notes;
}
export function addSource(source) {
  sources.push(source);
}

// Today on this device's calendar, "YYYY-MM-DD".
export function today() {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

// The report's choice of child: everyone, or one child of this device.
async function fillChildren(children) {
  const select = $('report-child');
  const listed = (await read(ownList())).names;
  const chosen = select.value;
  const names = [...new Set(children.concat(listed))].sort();
  select.replaceChildren(new Option(say('allChildren'), ''), ...names.map((n) => new Option(n, n)));
  select.value = names.includes(chosen) ? chosen : '';
}

// This device's records, the files gathered and the other sources' (the
// class folder's), as the report reads them, with what the sources said.
async function reportFiles() {
  const kept = await records();
  await fillChildren(kept.map((r) => r.child));
  const names = await Promise.all(kept.map((r) => fileName(r.child)));
  const more = await Promise.all(sources.map((source) => source().catch((e) => ({ files: [], note: e.message }))));
  // A file the same as another (this device's own, gathered) counts once;
  // the class folder's files, many, meet the others line by line in the report.
  const same = (a, b) => a.bytes.length === b.bytes.length && a.bytes.every((v, i) => v === b.bytes[i]);
  const files = kept
    .map((r, i) => ({ name: names[i], bytes: new TextEncoder().encode(r.text) }))
    .concat(await gatheredFiles())
    .filter((f, i, all) => all.findIndex((g) => same(g, f)) === i)
    .concat(...more.map((m) => m.files));
  return { files, notes: more.map((m) => m.note).filter((n) => n) };
}

// The report in `format` of the corner's choices: the child, the period,
// and the class list the children choose from as the overview's rows.
export async function makeReport(format) {
  const { files, notes } = await reportFiles();
  const days = $('report-days').value.trim();
  if (days !== '' && !/^[1-9][0-9]*$/.test(days)) throw new Error(say('badDays'));
  const from = $('report-from').value,
    to = $('report-to').value;
  if (from && to && from > to) throw new Error(say('badPeriod'));
  const made = await report(files, {
    format,
    lang,
    from: $('report-from').value || null,
    to: $('report-to').value || null,
    days: days || null,
    child: $('report-child').value || null,
    today: today(),
    classList: (await listToChooseFrom()).names,
    className: setting(kClassNameKey),
  });
  return { ...made, notes };
}

export async function showReport() {
  const mine = ++asked;
  tell('corner-status', '');
  try {
    const { output, warnings, notes } = await makeReport('html');
    if (mine !== asked) return;
    $('report-frame').srcdoc = output;
    tell('corner-status', gatherNotes.concat(warnings, notes).join(' · '));
  } catch (e) {
    const why = e && e.notLoaded ? say('reportLoad') : e && e.message;
    if (mine === asked) tell('corner-status', say('reportError', why));
  }
}

export function startReport() {
  $('class-name').value = setting(kClassNameKey) || '';
  $('class-name').addEventListener('change', (e) => {
    keepSetting(kClassNameKey, e.target.value.trim() || null);
    showReport();
  });
  $('report-frame').title = say('reportTitle');
  $('report-show').addEventListener('click', showReport);
  $('report-child').addEventListener('change', () => {
    $('export-one').disabled = $('report-child').value === '';
    showReport();
  });
}
