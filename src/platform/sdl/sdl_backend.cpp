// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window backend: real time, an SDL window presented through its window
// surface with our own integer scaling (no GPU driver is loaded), the
// keyboard as DOS key codes, and the audio device fed by the mixer.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "host/messages.h"
#include "input_wait.h"
#include "platform/backend.h"
#include "platform/machine/framebuffer.h"
#include "platform/machine/keyqueue.h"
#include "platform/machine/machine.h"
#include "platform/mixer/null_sink.h"
#include "platform/screen/frame_convert.h"
#include "platform/screen/screen_fit.h"
#include "sdl_audio.h"
#include "sdl_keys.h"
#include "web_clock.h"
#include "web_keys.h"
#include "web_rest.h"
#include "x_watch.h"

namespace platform {
namespace {

class RealClock final : public Clock {
  // A close request or a stop signal during a delay waits out at most this;
  // with the audio device's last buffer and the window's teardown after it,
  // the program still ends within a tenth of a second.
  static constexpr Micros kLongestPause = 25000;
  static constexpr Micros kForeverRecheck = 100000;

 public:
  Micros now() override {
    auto d = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  }
  // Until the window is open there is no input to wake for.
  void set_input(InputWait* input) { input_ = input; }

  // Sleeps so that a key or a close request wakes it, and timer ticks come
  // within a fraction of a millisecond of their due time.
  void sleep_until(Micros deadline) override {
    Micros t = now();
    if (deadline <= t) return;
    // Even "for ever" rechecks now and then.
    Micros left = deadline == kForever ? kForeverRecheck : deadline - t;
    if (input_ != nullptr)
      input_->sleep(left);
    else
      std::this_thread::sleep_for(std::chrono::microseconds(left));
  }

  // Asking the display server for input costs system calls, so a delay
  // sleeps plainly; it still wakes every so often to notice a close request.
  void pause_until(Micros deadline) override {
    Micros left = std::min<Micros>(deadline - now(), kLongestPause);
    if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(left));
  }
  Micros lead() const override { return kProgramLead; }

 private:
  std::chrono::steady_clock::time_point start_{std::chrono::steady_clock::now()};
  InputWait* input_{nullptr};
};

// In a browser page the page itself scales the canvas and goes full screen.
#ifdef __EMSCRIPTEN__
using BackendClock = WebClock;
#else
using BackendClock = RealClock;
#endif
constexpr bool kInPage = page::kInBrowser;

// The page's erase key (web/keypad.js) comes as an event of its own, queued
// behind the key events SDL already holds; 0 until the window is open.
Uint32 g_erase_event = 0;

class Window final : public Display, public KeySource {
 public:
  ~Window() override {
    // On a desktop the window goes with the process: the server removes a
    // client's windows when its connection closes. Taking it down ourselves
    // would wait for the server's answers (SDL waits until the window is
    // unmapped, and closes a second connection with a round trip), and at
    // the end of a desktop session the server may go at any moment of that
    // wait: Xlib then returns at once from every wait, and SDL's loops spin
    // for ever. In a page, SDL's own teardown lets go of the canvas.
    if (kInPage && window_ != nullptr) SDL_DestroyWindow(window_);
    watch_.reset();
  }

  bool open(std::string& error) {
    SDL_Rect usable{0, 0, 640, 480 + kTitleBar};
    SDL_GetDisplayUsableBounds(0, &usable);
    const WindowSize size =
        kInPage ? WindowSize{640, 480} : first_window_size(usable.w, usable.h - kTitleBar);
    window_ = SDL_CreateWindow("KALVO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, SDL_WINDOW_SHOWN | (kInPage ? 0 : SDL_WINDOW_RESIZABLE));
    if (window_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    input_ = std::make_unique<InputWait>(window_);
    watch_ = std::make_unique<XWatch>(window_);
    if constexpr (kInPage) {
      g_erase_event = SDL_RegisterEvents(1);
      SDL_AddEventWatch(&Window::wake_for, nullptr);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
      refresh_ = 1000000 / mode.refresh_rate;
    return true;
  }

  // Copies only what changed since the last frame: a blinking cursor then
  // costs a few hundred pixels a frame, not the whole screen.
  void present(const Framebuffer& fb) override {
    PixelRect area = full_refresh_ ? PixelRect{0, 0, 639, 479} : fb.dirty();
    if (area.empty() || !watch_->lost().empty()) return;
    if constexpr (kInPage) {
      page::show(fb, area);
      full_refresh_ = false;
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (surface->w != last_w_ || surface->h != last_h_) {
      area = PixelRect{0, 0, 639, 479};
      last_w_ = surface->w;
      last_h_ = surface->h;
    }
    SDL_Rect changed = blit_scaled(fb, surface, area);
    if (changed.w == surface->w && changed.h == surface->h)
      SDL_UpdateWindowSurface(window_);
    else
      SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    full_refresh_ = false;
  }
  Micros refresh_interval() const override {
    return kInPage ? std::max(refresh_, page::kFrameInterval) : refresh_;
  }

  // Asking the display server for events costs a handful of system calls;
  // a program polling the keyboard every millisecond asks at most every few
  // milliseconds, and only when the server has sent something. SDL still
  // pumps now and then for its own upkeep (the screen saver stays off).
  void pump(KeyQueue& queue) override {
    auto t = std::chrono::steady_clock::now();
    if (t - last_check_ >= kPumpInterval) {
      last_check_ = t;
      if (t - last_pump_ >= kUpkeepInterval || input_->pump_could_fetch()) {
        SDL_PumpEvents();
        last_pump_ = t;
      }
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      switch (e.type) {
        case SDL_QUIT:
          throw ProgramExit{0};
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F11) {
            if (!kInPage) toggle_fullscreen();
            break;
          }
          keys_.key_down(named_by_layout(e.key.keysym), queue);
          break;
        case SDL_TEXTINPUT:
          keys_.text(e.text.text, queue);
          break;
        case SDL_SYSWMEVENT:
          watch_->note(e.syswm.msg);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            full_refresh_ = true;
            present(machine().screen);
          }
          break;
        default:
          if (e.type == g_erase_event && g_erase_event != 0) queue.push_erase();
          break;
      }
    }
    // Ends the run as a close does.
    if (!watch_->lost().empty()) end_run(0, "kalvo: " + watch_->lost());
  }
  bool live() const override { return true; }
  InputWait* input() { return input_.get(); }

 private:
  // In a page, an event that pump() takes wakes a program that waits for a
  // key; the page's key handlers queue it, whether a person or the page's
  // own script typed it.
  static int wake_for(void*, SDL_Event* e) {
    if constexpr (kInPage) {
      if (e->type == SDL_KEYDOWN || e->type == SDL_TEXTINPUT || e->type == SDL_QUIT ||
          e->type == SDL_WINDOWEVENT || (e->type == g_erase_event && g_erase_event != 0))
        page::wake();
    }
    return 1;
  }

  void toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    full_refresh_ = true;
    present(machine().screen);
  }

  // Palette lookup and pixel doubling straight into the window surface; any
  // surface format that is not 32 bits goes through SDL's converting blit.
  // Returns the part of the surface that changed.
  SDL_Rect blit_scaled(const Framebuffer& fb, SDL_Surface* surface, PixelRect area) {
    const ScreenPlacement p = place_screen(surface->w, surface->h);
    const SDL_Rect all{0, 0, surface->w, surface->h};
    bool whole = area.x1 == 0 && area.y1 == 0 && area.x2 == 639 && area.y2 == 479;
    if (surface->format->BytesPerPixel != 4) {
      blit_converted(fb, surface, p);
      return all;
    }
    PixelLut lut{};
    for (int i = 0; i < 16; ++i)
      lut[i] = SDL_MapRGB(surface->format, kPalette[i] >> 16 & 255, kPalette[i] >> 8 & 255,
                          kPalette[i] & 255);
    if (whole && (p.w < surface->w || p.h < surface->h)) SDL_FillRect(surface, nullptr, lut[0]);
    if (p.empty()) return all;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* at = static_cast<std::uint8_t*>(surface->pixels) + p.y * surface->pitch + p.x * 4;
    // Shrunk, every screen pixel may move: the whole picture is drawn again.
    if (p.scale == 0)
      convert_frame_shrunk(fb, lut, at, surface->pitch, p.w, p.h);
    else
      convert_frame(fb, lut, p.scale, at, surface->pitch, area);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) return all;
    if (p.scale == 0) return SDL_Rect{p.x, p.y, p.w, p.h};
    return SDL_Rect{p.x + area.x1 * p.scale, p.y + area.y1 * p.scale,
                    (area.x2 - area.x1 + 1) * p.scale, (area.y2 - area.y1 + 1) * p.scale};
  }

  void blit_converted(const Framebuffer& fb, SDL_Surface* surface, const ScreenPlacement& p) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (p.empty()) return;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    if (src == nullptr) return;
    SDL_Color colors[16];
    for (int i = 0; i < 16; ++i)
      colors[i] =
          SDL_Color{static_cast<Uint8>(kPalette[i] >> 16), static_cast<Uint8>(kPalette[i] >> 8),
                    static_cast<Uint8>(kPalette[i]), 255};
    SDL_SetPaletteColors(src->format->palette, colors, 0, 16);
    for (int y = 0; y < 480; ++y)
      std::copy_n(fb.row(y), 640, static_cast<std::uint8_t*>(src->pixels) + y * src->pitch);
    SDL_Rect dst{p.x, p.y, p.w, p.h};
    SDL_BlitScaled(src, nullptr, surface, &dst);
    SDL_FreeSurface(src);
  }

  // The title bar takes a little of the desktop's usable height.
  static constexpr int kTitleBar = 32;
  static constexpr auto kPumpInterval = std::chrono::milliseconds(4);
  static constexpr auto kUpkeepInterval = std::chrono::seconds(1);

  SDL_Window* window_{nullptr};
  Micros refresh_{16667};
  bool fullscreen_{false};
  bool full_refresh_{true};
  int last_w_{0}, last_h_{0};
  std::unique_ptr<InputWait> input_;
  std::unique_ptr<XWatch> watch_;
  std::chrono::steady_clock::time_point last_check_{};
  std::chrono::steady_clock::time_point last_pump_{};
  KeyTranslator keys_;
};

class WindowBackend final : public Backend {
 public:
  ~WindowBackend() override {
    audio_.reset();
    clock_.set_input(nullptr);
    window_.reset();
    // Closing the video part would ask the display server, and wait (see
    // ~Window); the audio device is let go of properly.
    if (kInPage)
      SDL_Quit();
    else
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool open(OplEmulator opl, std::string& error) {
    // Without a desktop to show the window on, SDL would probe its other
    // drivers noisily and end on one that shows nothing.
    if (!kInPage && SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
      error = _("neither DISPLAY nor WAYLAND_DISPLAY is set");
      return false;
    }
    if (!kInPage && SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see would wait for keys for ever.
    std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
      error = _("no display found");
      return false;
    }
    window_ = std::make_unique<Window>();
    if (!window_->open(error)) return false;
    clock_.set_input(window_->input());
    audio_ = open_sdl_audio(clock_, opl);
    if (audio_ == nullptr) {
      std::fprintf(stderr, _("kalvo: no audio device (%s); running without sound\n"),
                   SDL_GetError());
      audio_ = std::make_unique<NullSink>();
    }
    return true;
  }
  Clock& clock() override { return clock_; }
  Display* display() override { return window_.get(); }
  KeySource* keys() override { return window_.get(); }
  AudioSink& audio() override { return *audio_; }

 private:
  BackendClock clock_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<AudioSink> audio_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(OplEmulator opl, std::string& error) {
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->open(opl, error)) return nullptr;
  return backend;
}

void show_error_box(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
// Called by the page's erase key.
extern "C" EMSCRIPTEN_KEEPALIVE void kalvo_erase_key() {
  if (platform::g_erase_event == 0) return;
  SDL_Event e{};
  e.type = platform::g_erase_event;
  SDL_PushEvent(&e);
}
#endif
