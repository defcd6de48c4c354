// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's report: the program's own report (report_module.js) of this
// device's records and the files gathered from others, of one child or
// all, over the period the corner's fields ask.
import { ownList, read } from './class_list.js';
import { $, tell } from './dom.js';
import { fileName, report } from './report_module.js';
import { records } from './store.js';
import { lang, say } from './words.js';

let gathered = []; // [{ name, bytes }]: files of other devices
const sources = []; // () => Promise<{ files: [{ name, text }], note }>: more records, as the class folder's
let gatherNotes = []; // what the last gathering said: the files it had already
let asked = 0; // the latest report asked for: a slower earlier one must not replace it

export const gatheredCount = () => gathered.length;
// Whether two files hold the same bytes.
const same = (a, b) => a.bytes.length === b.bytes.length && a.bytes.every((v, i) => v === b.bytes[i]);
// The same file again, by another name or a drop, is gathered once, and
// the report says so.
export function gather(files) {
  gatherNotes = [];
  for (const f of files) {
    if (gathered.some((g) => same(g, f))) gatherNotes.push(say('gatheredAgain', f.name));
    else gathered.push(f);
  }
}
export function forgetGathered() {
  gathered = [];
  gatherNotes = [];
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

export async function showReport() {
  const mine = ++asked;
  tell('corner-status', '');
  try {
    const kept = await records();
    await fillChildren(kept.map((r) => r.child));
    const names = await Promise.all(kept.map((r) => fileName(r.child)));
    const more = await Promise.all(sources.map((source) => source().catch((e) => ({ files: [], note: e.message }))));
    // A file the same as another (this device's own, gathered) counts once;
    // the class folder's files, many, meet the others line by line in the report.
    const files = kept
      .map((r, i) => ({ name: names[i], bytes: new TextEncoder().encode(r.text) }))
      .concat(gathered)
      .filter((f, i, all) => all.findIndex((g) => same(g, f)) === i)
      .concat(...more.map((m) => m.files));
    const days = $('report-days').value.trim();
    if (days !== '' && !/^[1-9][0-9]*$/.test(days)) throw new Error(say('badDays'));
    const from = $('report-from').value,
      to = $('report-to').value;
    if (from && to && from > to) throw new Error(say('badPeriod'));
    const { output, warnings } = await report(files, {
      format: 'html',
      lang,
      from: $('report-from').value || null,
      to: $('report-to').value || null,
      days: days || null,
      child: $('report-child').value || null,
      today: today(),
    });
    if (mine !== asked) return;
    $('report-frame').srcdoc = output;
    const notes = more.map((m) => m.note).filter((n) => n);
    tell('corner-status', gatherNotes.concat(warnings, notes).join(' · '));
  } catch (e) {
    const why = e && e.notLoaded ? say('reportLoad') : e && e.message;
    if (mine === asked) tell('corner-status', say('reportError', why));
  }
}

export function startReport() {
  $('report-frame').title = say('reportTitle');
  $('report-show').addEventListener('click', showReport);
  $('report-child').addEventListener('change', () => {
    $('export-one').disabled = $('report-child').value === '';
    showReport();
  });
}
