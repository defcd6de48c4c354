// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

// Runs Xvfb as a child process and acts on the windows inside it from outside, as another X client
// would. Starting the server yields its process id and display name, and the window actions depend
// on that name, so they come after a successful start. Each action opens its own short connection,
// searches the window tree by exact title, sends its requests and disconnects, so no X connection
// outlives a call.
extern char** environ;

namespace replay {
namespace {

// Depth first: without a window manager the program's window is a child of
// the root; with one it sits inside the manager's frame.
Window find_named(Display* dpy, Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(dpy, w, &name) != 0 && name != nullptr) {
    bool match = title == name;
    XFree(name);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // 0 is no valid window id, so it serves as "not found" here and stops the caller's loop only on
  // a real match.
  if (XQueryTree(dpy, w, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = find_named(dpy, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XServer::~XServer() {
  // pid_ stays -1 until a server has been spawned, and kill(-1, ...) would signal every process
  // this user may signal. The waitpid reaps the child so that no zombie remains.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void XServer::kill_server() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // The process is reaped and its id may be reused, so the destructor must find nothing to stop.
  pid_ = -1;
  // Drops the colon: ":99" gives "99", hence /tmp/.X99-lock. A server ended by SIGKILL cannot
  // remove these files itself.
  const std::string number = display_.substr(1);
  unlink(("/tmp/.X" + number + "-lock").c_str());
  unlink(("/tmp/.X11-unix/X" + number).c_str());
}

bool XServer::start(std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // Xvfb picks a free display itself and writes its number to this pipe.
  constexpr int kChildFd = 9;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(kChildFd),
                                   "-screen",   "0",          "1280x1024x24",
                                   "-nolisten", "tcp"};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, an Xvfb that exits early shows up as end of file instead
  // of a full poll timeout.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = "cannot start Xvfb (Debian package xvfb): " + std::string(std::strerror(rc));
    return false;
  }
  // Kept before the display number is known, so the destructor stops the server even when start
  // fails below.
  pid_ = pid;
  std::string number;
  // The 10 seconds apply to each byte, not to the whole number. Reading "9", "9", newline gives
  // ":99".
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not report its display";
    return false;
  }
  display_ = ":" + number;
  return true;
}

namespace {

// Finds the window called `title` (waiting up to `wait_ms` for it to appear),
// acts on it through a connection of our own and waits until the server has
// done what was asked.
template <class Act>
bool act_on_window(const std::string& display, const std::string& title, int wait_ms,
                   std::string& error, Act act) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) {
    error = "cannot open display " + display;
    return false;
  }
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  Window w = 0;
  // The tree is searched at least once, even with a wait of 0, then about every 10 ms until the
  // deadline.
  while ((w = find_named(dpy, DefaultRootWindow(dpy), title)) == 0 &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (w == 0) {
    XCloseDisplay(dpy);
    error = "no window called " + title;
    return false;
  }
  act(dpy, w);
  // This covers the server's part only; the program may not have handled the resulting event yet.
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return true;
}

constexpr int kFindWindowMs = 2000;

}  // namespace

bool XServer::close_window(const std::string& title, int wait_ms, std::string& error) {
  return act_on_window(display_, title, wait_ms, error, [](Display* dpy, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(dpy, w, False, NoEventMask, &e);
  });
}

bool XServer::resize_window(const std::string& title, int width, int height, std::string& error) {
  return act_on_window(display_, title, kFindWindowMs, error, [&](Display* dpy, Window w) {
    // X refuses a width or height of 0, so both must be at least 1.
    XResizeWindow(dpy, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
  });
}

bool XServer::send_key(const std::string& title, unsigned long keysym, std::string& error) {
  return act_on_window(display_, title, kFindWindowMs, error, [&](Display* dpy, Window w) {
    XEvent e{};
    e.xkey.display = dpy;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(dpy);
    e.xkey.same_screen = True;
    // The modifier state stays 0, so a keysym that needs Shift would arrive as its unshifted key.
    e.xkey.keycode = XKeysymToKeycode(dpy, keysym);
    e.xkey.time = CurrentTime;
    for (int type : {KeyPress, KeyRelease}) {
      e.xkey.type = type;
      XSendEvent(dpy, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
  });
}

bool XServer::destroy_window(const std::string& title, std::string& error) {
  return act_on_window(display_, title, kFindWindowMs, error,
                       [](Display* dpy, Window w) { XDestroyWindow(dpy, w); });
}

bool XServer::kill_client(const std::string& title, std::string& error) {
  // The window id only tells the server whose connection to close.
  return act_on_window(display_, title, kFindWindowMs, error,
                       [](Display* dpy, Window w) { XKillClient(dpy, w); });
}

}  // namespace replay
