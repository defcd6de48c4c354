// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifdef __EMSCRIPTEN__

#include "web_rest.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/screen/frame_convert.h"

namespace {

// The bodies are JavaScript.
// clang-format off
EM_JS(double, kalvo_rest_now, (), { return Module["kalvoRest"].now(); });
// An import that Asyncify unwinds through (see web/CMakeLists.txt).
EM_JS(void, kalvo_rest_sleep, (double ms, int wakeable), {
  Asyncify.handleSleep(function(wakeUp) { Module["kalvoRest"].sleep(ms, wakeable != 0, wakeUp); });
});
EM_JS(void, kalvo_rest_wake, (), { Module["kalvoRest"].wake(); });
EM_JS(void, kalvo_rest_quiet, (int quiet), { Module["kalvoRest"].quiet(quiet != 0); });
// SDL closes its audio context with the last device it closes, unless it
// finds none. The device's node is silenced first: its handler would call
// into the closed device.
EM_JS(void, kalvo_hold_sound_context, (), {
  var sdl = Module["SDL2"];
  if (sdl.audio && sdl.audio.scriptProcessorNode) sdl.audio.scriptProcessorNode.onaudioprocess = null;
  Module["kalvoHeldContext"] = sdl.audioContext;
  sdl.audioContext = undefined;
});
EM_JS(void, kalvo_give_back_sound_context, (), {
  Module["SDL2"].audioContext = Module["kalvoHeldContext"];
  Module["kalvoHeldContext"] = undefined;
});

// The canvas shows the screen's RGBA pixels straight from the program's
// memory: only the changed rectangle is copied, so a blinking cursor costs
// the browser a few pixels, not a whole frame.
EM_JS(void, kalvo_show, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  var s = Module["kalvoScreen"];
  if (!s || s.buffer !== HEAPU8.buffer || s.pixels !== pixels) {
    var rgba = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    s = Module["kalvoScreen"] = {
      buffer: HEAPU8.buffer,
      pixels: pixels,
      image: new ImageData(rgba, width, height),
      context: Module["kalvoRest"].screen,
    };
  }
  s.context.putImageData(s.image, 0, 0, x, y, w, h);
});
// clang-format on

}  // namespace

namespace platform::page {

double now_ms() {
  return kalvo_rest_now();
}

void sleep_ms(double ms, bool wakeable) {
  kalvo_rest_sleep(ms, wakeable ? 1 : 0);
}

void wake() {
  kalvo_rest_wake();
}

void show(const Framebuffer& fb, PixelRect area) {
  static std::vector<std::uint32_t> pixels(Framebuffer::kWidth * Framebuffer::kHeight);
  // The screen's colours as the canvas shows them: a cursor drawn again in
  // the colour it has is no new frame.
  static Framebuffer shown = [] {
    Framebuffer none;
    none.fill(0xFF);
    return none;
  }();
  bool same = true;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* from = fb.row(y) + area.x1;
    std::uint8_t* to = shown.row(y) + area.x1;
    const int n = area.x2 - area.x1 + 1;
    if (!std::equal(from, from + n, to)) {
      same = false;
      std::copy_n(from, n, to);
    }
  }
  // The whole screen is put again whatever it shows: the canvas may have been
  // cleared.
  const bool whole = area.x1 == 0 && area.y1 == 0 && area.x2 == Framebuffer::kWidth - 1 &&
                     area.y2 == Framebuffer::kHeight - 1;
  if (same && !whole) return;
  // The canvas's bytes are R, G, B, A in memory.
  PixelLut lut{};
  for (int i = 0; i < 16; ++i)
    lut[i] = 0xFF000000u | (kPalette[i] & 0xFF) << 16 | (kPalette[i] & 0xFF00) |
             (kPalette[i] >> 16 & 0xFF);
  convert_frame(fb, lut, 1, reinterpret_cast<std::uint8_t*>(pixels.data()), Framebuffer::kWidth * 4,
                area);
  kalvo_show(pixels.data(), Framebuffer::kWidth, Framebuffer::kHeight, area.x1, area.y1,
             area.x2 - area.x1 + 1, area.y2 - area.y1 + 1);
}

void set_quiet(bool quiet) {
  kalvo_rest_quiet(quiet ? 1 : 0);
}

void close_sound_keeping_context(std::uint32_t device) {
  kalvo_hold_sound_context();
  SDL_CloseAudioDevice(device);
  kalvo_give_back_sound_context();
}

}  // namespace platform::page

#endif
