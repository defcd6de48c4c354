// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The corner's report: the program's own report (report_module.js) of this
// device's records and the files gathered from others, of one child or
// all, over the period the corner's fields ask.
import { listToChooseFrom, ownList, read } from './class_list.js';
import { $, tell } from './dom.js';
import { report } from './report_module.js';
import { ContentKey, gatheredFiles } from './gathered_store.js';
import { keepSetting, setting } from './settings.js';
import { children, readRecords } from './store.js';
import { lang, say } from './words.js';

const kClassNameKey = 'kalvo.class.name'; // the class's name, for the report's header
const kJoined = 1 << 14; // characters of lines handed over together, at least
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

// This device's records, read as they come (store.js) and handed to the
// report's `to` (report_module.js), one record of each header its
// children's records begin with: the store keeps the children's lines mixed,
// as they were answered, and a line names its child, so the report counts
// them as it would each child's file. Each child's record still counts as a
// file, as the desktop's one file a child does: the others of each header
// go as that header alone. With `keyed`, each child's record's ContentKey
// is taken as its bytes go: Map child -> ContentKey.
async function readOwn(to, keyed) {
  const headerOf = new Map(); // child -> its header, once a line of it came
  const keys = new Map();
  const carriers = new Set(); // the children whose record carries their header's lines
  const done = new Set(); // the headers read
  const encoder = new TextEncoder();
  for (let next; next !== null;) {
    let headers = null,
      mine = next,
      later = null,
      carrier = null,
      child = null,
      ours = false,
      key = null;
    await readRecords({
      start: (h) => {
        headers = h;
      },
      // A child's lines come in runs: its header and key are looked up at
      // each run's first line.
      lines: (batch) => {
        let text = '';
        for (const l of batch) {
          if (l.child !== child) {
            child = l.child;
            const header = headers.get(child) || '';
            if (mine === undefined) mine = header;
            ours = header === mine;
            if (!ours) {
              if (later === null && !done.has(header)) later = header;
              continue;
            }
            if (carrier === null) {
              carrier = child;
              carriers.add(carrier);
              to.file(to.fileName(carrier));
              to.text(header);
            }
            if (!headerOf.has(child)) {
              headerOf.set(child, header);
              if (keyed) keys.set(child, new ContentKey()).get(child).add(encoder.encode(header));
            }
            key = keyed ? keys.get(child) : null;
          }
          if (!ours) continue;
          if (key) to.text(l.text, key);
          else {
            // Short lines go together; a long run goes as it is.
            text += l.text;
            if (text.length >= kJoined) {
              to.text(text);
              text = '';
            }
          }
        }
        if (text) to.text(text);
      },
    });
    done.add(mine);
    next = later;
  }
  for (const [child, header] of [...headerOf].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    if (carriers.has(child)) continue;
    to.file(to.fileName(child));
    to.text(header);
  }
  return keys;
}

// This device's records, the files gathered and the other sources' (the
// class folder's), as the report reads them, with what the sources said.
async function reportRecords() {
  const own = await children();
  await fillChildren(own);
  const gathered = await gatheredFiles();
  const more = await Promise.all(sources.map((source) => source().catch((e) => ({ files: [], note: e.message }))));
  const others = [].concat(...more.map((m) => m.files));
  const read = async (to) => {
    // A gathered file the same as a child's record here counts once; the
    // class folder's files, many, meet the others line by line in the
    // report.
    const keys = await readOwn(to, gathered.length > 0);
    const mine = new Set([...keys.values()].map((k) => k.key()));
    for (const f of gathered) {
      if (mine.has(f.key)) continue;
      to.file(f.name);
      to.bytes(f.bytes);
    }
    for (const f of others) {
      to.file(f.name);
      to.text(String(f.text));
    }
  };
  return {
    reader: { files: (own.length > 0 ? 1 : 0) + gathered.length + others.length, read },
    notes: more.map((m) => m.note).filter((n) => n),
  };
}

// The report in `format` of the corner's choices: the child, the period,
// and the class list the children choose from as the overview's rows.
export async function makeReport(format) {
  const { reader, notes } = await reportRecords();
  const days = $('report-days').value.trim();
  if (days !== '' && !/^[1-9][0-9]*$/.test(days)) throw new Error(say('badDays'));
  const from = $('report-from').value,
    to = $('report-to').value;
  if (from && to && from > to) throw new Error(say('badPeriod'));
  const made = await report(reader, {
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
