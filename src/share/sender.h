// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sends the device's days to the class folder on a thread of its own, so
// that no request ever holds up the program: at the start, then after an
// answer at most once a minute. A day's file goes whole, again as the day
// grows; a day the share holds as it is goes no more. A fault is said once
// on standard error, and the lines wait in the spool: an unreachable, slow,
// full or odd server is tried again after a pause that grows, a refused
// password not before the settings change (the next run).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "share/dav.h"
#include "share/spool.h"

namespace share {

class Sender {
 public:
  Sender(Settings settings, std::string spool_folder);
  ~Sender();  // stop() if not yet

  // An answer's line (newline included): into the spool, and sent soon.
  void answer(std::string_view line);
  // Ends the thread after one last try to send what waits (within
  // `seconds`), unless the server refused the password.
  void stop(long seconds);

  const std::string& device() const { return device_; }

 private:
  enum class Outcome { kNothing, kSent, kRetry, kStop };
  void run();
  Outcome send_all(Dav& dav);
  Outcome send_day(Dav& dav, const Day& day);
  bool make_folders(Dav& dav, std::string& why);
  void say(const std::string& text);

  Settings settings_;
  Spool spool_;
  std::string device_, device_url_;
  unsigned long long settings_hash_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = true, stopping_ = false, refused_ = false;
  long last_limit_ = 0;
  std::atomic<long long> deadline_{0};        // steady nanoseconds: the run's end gives up then
  std::string said_;                          // the last fault said, so that it is said once
  bool faulted_ = false, too_large_ = false;  // the thread's own
  std::thread thread_;
};

}  // namespace share
