// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Whether a picture of the page made now shows what a committed one shows,
// where another Chromium may set a text a pixel or two apart and
// anti-alias its letters another way. Everything but the page's words must
// be the same pixel for pixel: the boxes, their borders and colours, the
// program's screen. The words may stand up to kShift pixels off, each word
// as a whole; their edge pixels may take any shade between the colours
// beside them (anti-aliasing); and beyond that a word may differ in no more
// than kStray pixels. A different word, a word of another colour, or a
// moved box cannot pass.
//   textMask: where the picture made now draws words (nonzero pixels), as
//   tools/make_page_shots.js finds them.

const kShift = 2;    // pixels a word may move, each way
const kReach = 3;    // pixels around a word's own that count as the word's
const kShade = 4;    // levels a shade may fall outside those beside it
const kStray = 2;    // pixels a word may differ in beyond those

// One colour channel (0 red, 1 green, 2 blue) of a 0xRRGGBB pixel.
const channel = (v, c) => (v >> (16 - 8 * c)) & 255;

// Whether pixel value v is a shade between the colours of pixel (x, y) of
// img and of those next to it towards (sx, sy): the 2 x 2 pixels that a
// letter's edge, moved by less than a pixel that way, would blend.
function between(img, x, y, sx, sy, v) {
  const xs = [x, Math.min(img.width - 1, Math.max(0, x + sx))];
  const ys = [y, Math.min(img.height - 1, Math.max(0, y + sy))];
  for (let c = 0; c < 3; ++c) {
    let lo = 255, hi = 0;
    for (const yy of ys)
      for (const xx of xs) {
        const u = channel(img.rgb[yy * img.width + xx], c);
        lo = Math.min(lo, u);
        hi = Math.max(hi, u);
      }
    const w = channel(v, c);
    if (w < lo - kShade || w > hi + kShade) return false;
  }
  return true;
}

// The pixels within `reach` of any pixel set in `set`, as a new set.
function grow(set, width, height, reach) {
  const out = new Uint8Array(set.length);
  for (let i = 0; i < set.length; ++i) {
    if (!set[i]) continue;
    const x = i % width, y = (i - x) / width;
    for (let yy = Math.max(0, y - reach); yy <= Math.min(height - 1, y + reach); ++yy)
      out.fill(1, yy * width + Math.max(0, x - reach), yy * width + Math.min(width - 1, x + reach) + 1);
  }
  return out;
}

// The differing pixels in groups, those within kReach of each other
// together: a word each, or a part of one.
function groups(diff, width, height) {
  const label = new Int32Array(diff.length).fill(-1);
  const out = [];
  for (let start = 0; start < diff.length; ++start) {
    if (!diff[start] || label[start] >= 0) continue;
    const members = [start];
    label[start] = out.length;
    for (let k = 0; k < members.length; ++k) {
      const x = members[k] % width, y = (members[k] - x) / width;
      for (let yy = Math.max(0, y - kReach); yy <= Math.min(height - 1, y + kReach); ++yy)
        for (let xx = Math.max(0, x - kReach); xx <= Math.min(width - 1, x + kReach); ++xx) {
          const q = yy * width + xx;
          if (diff[q] && label[q] < 0) {
            label[q] = out.length;
            members.push(q);
          }
        }
    }
    out.push(members);
  }
  return out;
}

// How many pixels of a group the committed picture, moved by (dx, dy) and
// then by less than a pixel towards (sx, sy), does not account for.
function unexplained(made, committed, area, [dx, dy, sx, sy]) {
  const { width, height } = made;
  let n = 0;
  for (const i of area) {
    const x = i % width, y = (i - x) / width, cx = x + dx, cy = y + dy;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) {
      ++n;
      continue;
    }
    const u = made.rgb[i], v = committed.rgb[cy * width + cx];
    if (u !== v && !(between(committed, cx, cy, sx, sy, u) && between(made, x, y, -sx, -sy, v))) ++n;
  }
  return n;
}

// Every way a word may have moved, no further than kShift: whole pixels,
// then less than one.
const kMoves = [];
for (let dy = -kShift; dy <= kShift; ++dy)
  for (let dx = -kShift; dx <= kShift; ++dx)
    for (let sy = -1; sy <= 1; ++sy)
      for (let sx = -1; sx <= 1; ++sx)
        if (Math.abs(dx + sx) <= kShift && Math.abs(dy + sy) <= kShift) kMoves.push([dx, dy, sx, sy]);

// Compares; returns { same, outside, words, worst } where outside counts the
// differing pixels away from any word, words the words that differ, and
// worst the word least accounted for ({ x, y, dx, dy, stray }).
function matchPicture(made, committed, textMask) {
  const { width, height } = made;
  if (committed.width !== width || committed.height !== height || textMask.width !== width ||
      textMask.height !== height)
    return { same: false, outside: width * height, words: 0, worst: null };
  const text = grow(Uint8Array.from(textMask.rgb, (v) => (v ? 1 : 0)), width, height, kReach);
  const diff = new Uint8Array(width * height);
  let outside = 0;
  for (let i = 0; i < diff.length; ++i) {
    if (made.rgb[i] === committed.rgb[i]) continue;
    if (text[i]) diff[i] = 1;
    else ++outside;
  }
  let worst = null;
  const found = groups(diff, width, height);
  for (const members of found) {
    // The word's pixels and those around it, within the words.
    const near = new Uint8Array(diff.length);
    for (const i of members) near[i] = 1;
    const around = grow(near, width, height, kShift);
    const area = [];
    for (let i = 0; i < around.length; ++i) if (around[i] && text[i]) area.push(i);
    let best = null;
    for (const move of kMoves) {
      const stray = unexplained(made, committed, area, move);
      if (!best || stray < best.stray) best = { dx: move[0], dy: move[1], stray };
      if (stray === 0) break;
    }
    const x = members[0] % width, y = (members[0] - x) / width;
    if (!worst || best.stray > worst.stray) worst = { x, y, ...best };
  }
  return { same: outside === 0 && (!worst || worst.stray <= kStray), outside, words: found.length, worst };
}

// The verdict in words, for a test's failure.
function describe(result) {
  if (result.same) return 'the same';
  const parts = [];
  if (result.outside) parts.push(`${result.outside} pixels differ away from any word`);
  const w = result.worst;
  if (w && w.stray > kStray)
    parts.push(`a word near (${w.x}, ${w.y}) differs in ${w.stray} pixels however it is moved by up to ` +
               `${kShift} pixels`);
  return parts.join('; ');
}

module.exports = { matchPicture, describe };
