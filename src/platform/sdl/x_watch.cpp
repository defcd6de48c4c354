// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_watch.h"

#include <SDL_syswm.h>

#include "host/messages.h"
#include "input_wait.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

std::string g_lost;

#ifdef SDL_VIDEO_DRIVER_X11
::Display* g_display = nullptr;
::Window g_window = 0;
XErrorHandler g_previous_error_handler = nullptr;
XIOErrorHandler g_previous_io_handler = nullptr;

void lose(const std::string& what) {
  if (g_lost.empty()) g_lost = what;
}

const char* window_gone() {
  return _("the window went away (another program destroyed it)");
}

// A request about our window that fails once the window is gone is expected;
// any other error is handled as before (SDL's handler, then Xlib's exit).
int on_error(::Display* dpy, XErrorEvent* e) {
  if (dpy == g_display && e->resourceid == g_window) {
    lose(window_gone());
    return 0;
  }
  return g_previous_error_handler != nullptr ? g_previous_error_handler(dpy, e) : 0;
}

std::string connection_gone(::Display* dpy) {
  const char* name = DisplayString(dpy);
  if (name == nullptr) return _("the display went away (the connection to the X server was lost)");
  return message(_("the display went away (the connection to %s was lost)"), name);
}

// Xlib calls this once the connection breaks; from libX11 1.8 on, the exit
// handler that follows may return, and Xlib then asks nothing more of the
// dead connection. Before 1.8 Xlib exits as soon as this returns, so the run
// is ended from here, through Xlib's frames.
int on_io_error(::Display* dpy) {
  if (dpy != g_display) return g_previous_io_handler != nullptr ? g_previous_io_handler(dpy) : 0;
  lose(connection_gone(dpy));
#ifndef KALVO_X_IO_EXIT_HANDLER
  end_run(0, "kalvo: " + g_lost);
#endif
  return 0;
}

#ifdef KALVO_X_IO_EXIT_HANDLER
// Returning, rather than exiting, lets the run end at its next wait point.
void on_io_error_exit(::Display*, void*) {}
#endif
#endif

}  // namespace

XWatch::XWatch(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
  const X11Handles x11 = x11_handles(window);
  if (x11.display == nullptr) return;
  g_display = static_cast<::Display*>(x11.display);
  g_window = x11.window;
  g_previous_error_handler = XSetErrorHandler(on_error);
  g_previous_io_handler = XSetIOErrorHandler(on_io_error);
#ifdef KALVO_X_IO_EXIT_HANDLER
  XSetIOErrorExitHandler(g_display, on_io_error_exit, nullptr);
#endif
  // Every X event also reaches the program, to see DestroyNotify.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

XWatch::~XWatch() {
#ifdef SDL_VIDEO_DRIVER_X11
  if (g_display == nullptr) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
#endif
}

void XWatch::note(const SDL_SysWMmsg* msg) {
#ifdef SDL_VIDEO_DRIVER_X11
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == g_window) lose(window_gone());
#else
  (void)msg;
#endif
}

const std::string& XWatch::lost() const {
  return g_lost;
}

}  // namespace platform
