// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

'use strict';
// Who is playing, and so whose record the answers go to. The address's
// ?child=NAME says it. Else, with a class list, the children pick their own
// name before the program starts, from big buttons over the black page,
// each time the page opens (and so at "start again"). Else it is the last
// child the page was told, so an app opened from the home screen, without
// an address of its own, records under that child. The class list is the
// grown-ups' corner's, or else the class.txt beside the page on the server.
const kalvoChild = (() => {
  const kListKey = 'kalvo.class';           // the corner's list, names one a line
  const kServerKey = 'kalvo.class.server';  // the server's list as last seen, for offline
  const kLastKey = 'kalvo.child';
  const kServerWaitMs = 4000;

  function settings() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function get(key) {
    const s = settings();
    return s ? s.getItem(key) : null;
  }
  function set(key, value) {
    const s = settings();
    try {
      if (s && value === null) s.removeItem(key);
      else if (s) s.setItem(key, value);
    } catch (e) {
      console.warn('kalvo: a setting is not kept: ' + e.message);
    }
  }

  // The program takes a name of 1 to 64 bytes.
  const fits = (name) => name.length > 0 && new TextEncoder().encode(name).length <= 64;

  // A list's names: one a line, blanks around them dropped, each once.
  // Returns { names, refused } (refused: the lines too long for a name).
  function parse(text) {
    const names = [], refused = [];
    for (const raw of String(text || '').replace(/^\uFEFF/, '').split(/\r\n|\r|\n/)) {
      const name = raw.trim();
      if (name === '' || names.includes(name)) continue;
      if (fits(name)) names.push(name);
      else refused.push(name);
    }
    return { names, refused };
  }

  // The server's class.txt: its names, or the last ones seen when the
  // server cannot be reached; none where it has no such file.
  async function serverList() {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), kServerWaitMs);
    try {
      const response = await fetch('class.txt', { cache: 'no-cache', signal: stop.signal });
      if (response.status === 404 || response.status === 410) set(kServerKey, null);
      else if (response.ok) set(kServerKey, await response.text());
    } catch (e) {
      // Offline: the list seen last.
    } finally {
      clearTimeout(timer);
    }
    return parse(get(kServerKey)).names;
  }

  // The names to choose from; the corner's own list wins.
  const ownList = () => get(kListKey);
  async function names() {
    const own = ownList();
    return own !== null ? parse(own).names : serverList();
  }

  let chooser = null;
  // The choice: a screen of one button a name; resolves with the name tapped.
  function choose(list, last) {
    const stage = document.getElementById('stage') || document.body;
    chooser = document.createElement('div');
    chooser.id = 'choice';
    chooser.dir = 'rtl';
    chooser.setAttribute('role', 'dialog');
    chooser.setAttribute('aria-labelledby', 'choice-title');
    const title = document.createElement('h1');
    title.id = 'choice-title';
    title.textContent = kalvoWords.say('whoPlays');
    const grid = document.createElement('div');
    grid.className = 'names';
    chooser.append(title, grid);
    document.body.classList.add('choosing');
    stage.append(chooser);
    return new Promise((resolve) => {
      for (const name of list) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = name;  // also its accessible name
        b.dir = 'auto';
        b.addEventListener('click', () => {
          chooser.remove();
          chooser = null;
          document.body.classList.remove('choosing');
          resolve(name);
        });
        grid.append(b);
      }
      // The arrows move between the names, in the order they are read.
      grid.addEventListener('keydown', (e) => {
        const buttons = [...grid.children];
        const at = buttons.indexOf(document.activeElement);
        if (at < 0) return;
        const across = buttons.filter((b) => b.offsetTop === buttons[0].offsetTop).length;
        const step = { ArrowLeft: 1, ArrowRight: -1, ArrowDown: across, ArrowUp: -across }[e.key];
        if (!step) return;
        e.preventDefault();
        buttons[Math.max(0, Math.min(buttons.length - 1, at + step))].focus();
      });
      const first = [...grid.children].find((b) => b.textContent === last) || grid.firstChild;
      if (first) first.focus({ preventScroll: false });
    });
  }

  // The child for this start, from the address's words ("child=NAME"), the
  // choice or the last child; resolves with the name.
  async function pick(words) {
    let told = null;
    for (const w of words) {
      if (!w.startsWith('child=')) continue;
      if (fits(w.slice(6))) told = w.slice(6);
      else console.warn('kalvo: a child\'s name is 1 to 64 bytes; the address\'s name is left out');
    }
    if (told === null) {
      const list = await names();
      const last = get(kLastKey);
      if (list.length > 0) told = await choose(list, last);
      else told = last !== null && fits(last) ? last : 'child';
    }
    set(kLastKey, told);
    return told;
  }

  return {
    pick,
    parse,
    names,
    // The corner's list as typed (null when it has none) and its change;
    // the server's list is read again at each start.
    ownList,
    setOwnList: (text) => set(kListKey, text === null || parse(text).names.length === 0 ? null : text),
    serverNames: () => parse(get(kServerKey)).names,
    last: () => get(kLastKey),
  };
})();
