// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page names an exported record as the desktop names the child's file:
// its copy of the rule gives the names of tests/fixtures/record/
// file_names.txt, the cases the desktop's unit test checks too.
// Usage: node tests/web/file_name_test.js
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const root = path.join(__dirname, "..", "..");
const context = vm.createContext({
  // A page still loading: the view is built later, so no document is needed.
  document: { readyState: "loading", addEventListener() {} },
  window: {},
  TextEncoder,
});
const code = fs.readFileSync(path.join(root, "web", "progress.js"), "utf8");
const { fileName } = vm.runInContext(code + "\nKalvoProgress;", context);

// A name as the record writes a field: \t, \\ and \xHH stand for bytes.
function nameOf(field) {
  const bytes = [];
  for (let i = 0; i < field.length; ++i) {
    if (field[i] === "\\" && field[i + 1] === "x") {
      bytes.push(parseInt(field.substr(i + 2, 2), 16));
      i += 3;
    } else if (field[i] === "\\") {
      bytes.push(field[++i] === "t" ? 9 : field.charCodeAt(i));
    } else {
      const ch = String.fromCodePoint(field.codePointAt(i));
      bytes.push(...Buffer.from(ch));
      i += ch.length - 1;
    }
  }
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(Uint8Array.from(bytes));
  } catch (e) {
    return null;  // not UTF-8: no page can hold such a name
  }
}

const lines = fs.readFileSync(path.join(root, "tests", "fixtures", "record", "file_names.txt"), "utf8")
  .split("\n").filter((l) => l !== "");
let failed = 0;
for (const line of lines) {
  const [field, file] = line.split("\t");
  const name = nameOf(field);
  if (name === null) continue;
  const got = fileName(name);
  if (got !== file) {
    console.error(`file_name_test: ${JSON.stringify(name)} gives ${got}, the desktop ${file}`);
    ++failed;
  }
}
if (failed > 0 || lines.length < 20) process.exit(1);
console.log(`file_name_test: ${lines.length} names, as the desktop names them`);
