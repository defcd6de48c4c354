// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Just enough PNG for the browser test: reads the golden screenshots (any
// 8-bit or palette image, not interlaced) and writes a canvas that differs.
const zlib = require('zlib');

function chunks(buf) {
  const out = [];
  for (let p = 8; p + 8 <= buf.length;) {
    const len = buf.readUInt32BE(p);
    out.push({ type: buf.toString('latin1', p + 4, p + 8), data: buf.subarray(p + 8, p + 8 + len) });
    p += 12 + len;
  }
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Returns { width, height, rgb } with one 0xRRGGBB number a pixel.
function readPng(buf) {
  let width = 0, height = 0, depth = 0, type = 0, palette = null;
  const idat = [];
  for (const c of chunks(buf)) {
    if (c.type === 'IHDR') {
      width = c.data.readUInt32BE(0);
      height = c.data.readUInt32BE(4);
      depth = c.data[8];
      type = c.data[9];
      if (c.data[12] !== 0) throw new Error('interlaced PNG');
    } else if (c.type === 'PLTE') palette = c.data;
    else if (c.type === 'IDAT') idat.push(c.data);
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const bpp = Math.max(1, (channels * depth) >> 3);
  const stride = (width * channels * depth + 7) >> 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rgb = new Uint32Array(width * height);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      const add = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      let v;
      if (type === 3) {
        const bit = x * depth;
        const index = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        v = (palette[3 * index] << 16) | (palette[3 * index + 1] << 8) | palette[3 * index + 2];
      } else if (type === 2 || type === 6) {
        const p = x * channels;
        v = (line[p] << 16) | (line[p + 1] << 8) | line[p + 2];
      } else {
        const g = line[x * channels];
        v = (g << 16) | (g << 8) | g;
      }
      rgb[y * width + x] = v;
    }
    prev = line;
  }
  return { width, height, rgb };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

function writePng({ width, height, rgb }) {
  const raw = Buffer.alloc(height * (width * 3 + 1));
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const v = rgb[y * width + x], p = y * (width * 3 + 1) + 1 + x * 3;
      raw[p] = v >> 16;
      raw[p + 1] = (v >> 8) & 255;
      raw[p + 2] = v & 255;
    }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

module.exports = { readPng, writePng };
