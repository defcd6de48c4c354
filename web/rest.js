// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page at rest. The program sleeps at its wait points (through Asyncify)
// until the time it asked for or, when it waits for a key, as soon as an
// event reaches SDL. While the page is hidden no timer is set, the program's
// clock stands still and the sound is suspended, so a hidden page costs
// nothing and play goes on where it stood when the page is shown again.
// The sound is also suspended while the program has nothing to play.
Module['kalvoRest'] = (function () {
  var hiddenAt = document.hidden ? performance.now() : -1;
  var stood = 0; // milliseconds the clock stood still
  var sleeper = null;
  var quiet = false;
  // The screen's canvas, drawn past the compositor's queue where the browser
  // can: each frame of a blinking cursor then costs the page half as much.
  // Taken first, so that the canvas keeps these settings.
  var screen = Module['canvas'].getContext('2d', { desynchronized: true });

  function now() {
    return (hiddenAt >= 0 ? hiddenAt : performance.now()) - stood;
  }

  function end() {
    var s = sleeper;
    if (s === null) return;
    if (s.timer !== null) clearTimeout(s.timer);
    sleeper = null;
    s.resolve();
  }

  // A sleep for ever has no timer: only an event ends it.
  function arm() {
    if (sleeper === null || hiddenAt >= 0 || sleeper.timer !== null || sleeper.due === Infinity) return;
    sleeper.timer = setTimeout(end, Math.max(0, Math.ceil(sleeper.due - now())));
  }

  // Only a page the child has used may start the sound; until then the
  // browser holds it suspended, and the first key starts it. A browser that
  // lets the page play without a key (an installed app, a trusted site) has
  // it running from the start: then the page may rest it and resume it.
  var mayPlay = false;
  function sound() {
    var c = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!c || c.state === 'closed') return;
    if (c.state === 'running' || !navigator.userActivation || navigator.userActivation.hasBeenActive) mayPlay = true;
    var rest = hiddenAt >= 0 || quiet;
    if (!rest && !mayPlay) return;
    // SDL may close the sound at the end while either is under way.
    (rest ? c.suspend() : c.resume()).catch(function () {});
  }

  document.addEventListener('visibilitychange', function () {
    if (document.hidden === hiddenAt >= 0) return;
    if (document.hidden) {
      hiddenAt = performance.now();
      if (sleeper !== null && sleeper.timer !== null) {
        clearTimeout(sleeper.timer);
        sleeper.timer = null;
      }
    } else {
      stood += performance.now() - hiddenAt;
      hiddenAt = -1;
      arm();
    }
    sound();
  });

  return {
    screen: screen,
    now: now,
    // As emscripten's own sleep: the runtime stays alive while the program
    // sleeps, and when it ends after it wakes, the page learns of its exit.
    sleep: function (ms, wakeable, wakeUp) {
      runtimeKeepalivePush();
      var resolve = function () {
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      };
      sleeper = { due: ms < 0 ? Infinity : now() + ms, wakeable: wakeable, resolve: resolve, timer: null };
      arm();
    },
    // An event for the program, queued by SDL's handler while it runs: the
    // program wakes once the handler is done (a hidden page, when shown).
    wake: function () {
      var s = sleeper;
      if (s === null || !s.wakeable || s.due === 0) return;
      s.due = 0;
      if (hiddenAt < 0)
        queueMicrotask(function () {
          if (sleeper === s) end();
        });
    },
    quiet: function (on) {
      quiet = on;
      sound();
    },
  };
})();
