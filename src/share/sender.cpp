// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/sender.h"

#include <cstdio>

#include "host/messages.h"
#include "host/printable.h"

namespace share {

using platform::_;
using platform::message;
using platform::printable;
using Clock = std::chrono::steady_clock;

namespace {

// After an answer the share is sent to at most this often.
constexpr auto kPace = std::chrono::seconds(60);
// The pause after a fault, doubled at each one up to the longest.
constexpr auto kFirstPause = std::chrono::seconds(5);
constexpr auto kLongestPause = std::chrono::minutes(5);

}  // namespace

Sender::Sender(Settings settings, std::string spool_folder)
    : settings_(std::move(settings)), spool_(std::move(spool_folder)) {
  device_ = settings_.device;
  if (device_.empty()) {
    bool made = false;
    device_ = spool_.device_name(made);
    if (made)
      std::fprintf(stderr,
                   _("kalvo: this computer sends its answers to the share as %s (a \"device = "
                     "NAME\" line in the share file names it otherwise)\n"),
                   printable(device_).c_str());
  }
  device_url_ = settings_.address.folder + url_segment(device_) + "/";
  settings_hash_ =
      text_hash(settings_.address.folder + '\n' + settings_.user + '\n' + settings_.password);
  // Refused before with these very settings: nothing goes until they change.
  if (spool_.refused() == settings_hash_) {
    refused_ = true;
    say(message(_("kalvo: the share %s: %s; nothing more is sent until the share file "
                  "changes, and the answers wait on this computer\n"),
                printable(settings_.address.folder).c_str(),
                describe(Fault::kUnauthorized, Reply{}).c_str()));
  }
  std::string why;
  if (!start_network(why)) {
    // Nothing goes in this run; the answers are still kept for a later one.
    say(message(_("kalvo: the share %s: %s; the answers wait on this computer\n"),
                printable(settings_.address.folder).c_str(), why.c_str()));
    return;
  }
  thread_ = std::thread([this] { run(); });
}

Sender::~Sender() {
  stop(0);
}

void Sender::answer(std::string_view line) {
  std::string why;
  if (!spool_.add(line, why))
    say(message(_("kalvo: cannot keep the answers for the share in %s: %s\n"),
                printable(spool_.folder()).c_str(), why.c_str()));
  std::lock_guard lock(mutex_);
  due_ = true;
  wake_.notify_all();
}

void Sender::stop(long seconds) {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
    last_limit_ = seconds;
    // A request under way, and the last try, end by then.
    deadline_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    (Clock::now() + std::chrono::seconds(std::max(seconds, 1L))).time_since_epoch())
                    .count();
    wake_.notify_all();
  }
  thread_.join();
}

void Sender::say(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (text == said_) return;
  said_ = text;
  if (!text.empty()) std::fputs(text.c_str(), stderr);
}

void Sender::run() {
  Dav dav(settings_);
  dav.give_up_at(&deadline_);
  auto pause = std::chrono::duration_cast<Clock::duration>(kFirstPause);
  Clock::time_point next = Clock::now();  // at the start at once
  if (refused_) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_; });
    return;
  }
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || due_; });      // something to send
    wake_.wait_until(lock, next, [&] { return stopping_; });  // and its time has come
    if (stopping_) break;
    due_ = false;
    lock.unlock();
    Outcome o = send_all(dav);
    lock.lock();
    if (o == Outcome::kStop) {
      // Until the settings change, in this run and the next ones.
      refused_ = true;
      spool_.set_refused(settings_hash_);
      wake_.wait(lock, [&] { return stopping_; });
      break;
    }
    if (o == Outcome::kRetry) {
      next = Clock::now() + pause;
      pause = std::min(pause * 2, std::chrono::duration_cast<Clock::duration>(kLongestPause));
      due_ = true;
    } else {
      pause = std::chrono::duration_cast<Clock::duration>(kFirstPause);
      // Nothing to send is no send: the next answer goes at once.
      if (o == Outcome::kSent) next = Clock::now() + kPace;
    }
  }
  // One last try at the end of the run, so that what waits need not wait
  // for the next one; not when the server has refused the password.
  if (!refused_ && last_limit_ > 0 && spool_.waiting() > 0) {
    dav.limit_to(last_limit_);
    // A password refused here is kept as one refused during play: the next
    // runs send nothing until the settings change.
    if (send_all(dav) == Outcome::kStop) spool_.set_refused(settings_hash_);
  }
}

Sender::Outcome Sender::send_all(Dav& dav) {
  Outcome outcome = Outcome::kNothing;
  for (const Day& day : spool_.days()) {
    if (day.sent) continue;
    Outcome o = send_day(dav, day);
    if (o == Outcome::kStop) return o;
    if (o == Outcome::kRetry || outcome == Outcome::kNothing) outcome = o;
    // A day too large for the server keeps waiting; the others still go.
    if (o == Outcome::kRetry && !too_large_) return o;
  }
  if (outcome == Outcome::kSent && faulted_) {
    faulted_ = false;
    say(message(_("kalvo: the share %s took the answers again\n"),
                printable(settings_.address.folder).c_str()));
  }
  return outcome;
}

bool Sender::make_folders(Dav& dav, std::string& why) {
  // The class folder first, when it is missing too (a server that lets
  // this user make it); the device's folder in it.
  for (const std::string& url : {device_url_, settings_.address.folder, device_url_}) {
    Reply r = dav.mkcol(url);
    Fault f = fault_of("MKCOL", r);
    if (f == Fault::kNone) {
      if (url == device_url_) return true;
      continue;
    }
    if (f == Fault::kNoFolder && url == device_url_) continue;  // its parent is missing
    why = describe(f, r);
    return false;
  }
  why = describe(Fault::kNoFolder, Reply{});
  return false;
}

Sender::Outcome Sender::send_day(Dav& dav, const Day& day) {
  const std::string url = device_url_ + day.date + ".tsv";
  Reply r = dav.put(url, day.text);
  Fault f = fault_of("PUT", r);
  if (f == Fault::kNoFolder) {
    std::string why;
    if (!make_folders(dav, why)) {
      say(message(_("kalvo: the share's folder %s is missing and cannot be made: %s; the "
                    "answers wait on this computer\n"),
                  printable(device_url_).c_str(), why.c_str()));
      faulted_ = true;
      too_large_ = false;
      return Outcome::kRetry;
    }
    r = dav.put(url, day.text);
    f = fault_of("PUT", r);
  }
  too_large_ = f == Fault::kTooLarge;
  if (f == Fault::kNone) {
    spool_.set_refused(0);
    spool_.sent(day.date, day.text);
    return Outcome::kSent;
  }
  faulted_ = true;
  const std::string what = describe(f, r);
  if (f == Fault::kUnauthorized) {
    say(message(_("kalvo: the share %s: %s; nothing more is sent until the share file "
                  "changes, and the answers wait on this computer\n"),
                printable(settings_.address.folder).c_str(), what.c_str()));
    return Outcome::kStop;
  }
  say(message(_("kalvo: the share %s: %s; the answers wait on this computer and are sent "
                "later\n"),
              printable(settings_.address.folder).c_str(), what.c_str()));
  return Outcome::kRetry;
}

}  // namespace share
