// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/voice_driver.h"

#include <algorithm>

#include "platform/machine/doshandles.h"
#include "platform/sound_card/voice_errors.h"

namespace platform {
namespace {

using sbc_tp6::kCtvdBadData;
using sbc_tp6::kCtvdBadHeader;
using sbc_tp6::kCtvdOk;
using sbc_tp6::kCtvdReadFailed;

// Feeds a clip from a DOS handle to the audio sink in short blocks, driven by the caller's clock.
// output() opens the clip, and step() then tops up the queue and ends the clip at its due time.
// fill() pulls samples from the decoder, and queue() places them on the time line and records them
// as pieces before sending. The cursor marks the end of what is queued. The pieces record what the
// card still holds, so pausing or muting can take sound back and later resend just the unheard
// part.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr Word kClipOut = 0xFFFF;
constexpr Integer kDosInvalidHandle = 6;  // the only way a DOS handle read fails
// The midpoint of unsigned 8-bit PCM, which the voice channel centres to zero.
constexpr std::uint8_t kSilentSample = 0x80;
// The rate to size the first block by, before the file has told its own.
constexpr std::uint32_t kGuessRateHz = 22050;

using Samples = std::shared_ptr<const std::vector<std::uint8_t>>;

// Borrows the handle and never closes it, so it must stay open for as long as the clip decodes.
class DosHandleSource final : public ByteSource {
 public:
  explicit DosHandleSource(std::uint16_t handle) : handle_(handle) {}
  long read(void* buffer, std::size_t n) override { return dos_read(handle_, buffer, n); }
  bool seek(long offset) override { return dos_seek(handle_, offset); }

 private:
  std::uint16_t handle_;
};

// Without a sink the event is dropped, yet the clip still runs its course on the time line and its
// status still clears.
void submit(const SoundEvent& event) {
  if (AudioSink* sink = machine().audio) sink->submit(event);
}

}  // namespace

// The decoder keeps a reference to the source, so the source must be declared first and the two
// must live and die together.
struct VoiceDriver::Clip {
  explicit Clip(std::uint16_t handle) : source(handle), decoder(source) {}
  DosHandleSource source;
  VocDecoder decoder;
};

VoiceDriver::VoiceDriver(Word& status) : status_(status) {}
VoiceDriver::~VoiceDriver() = default;

// Multiplies before dividing and counts from the base, so rounding never adds up from piece to
// piece.
Micros VoiceDriver::Piece::time_of(std::int64_t i) const {
  return base + (first + i) * kMicrosPerSecond / rate_hz;
}

Samples VoiceDriver::Piece::unsounded_at(Micros t) const {
  const auto size = static_cast<std::int64_t>(samples->size());
  const Micros d = t - base;
  // The first sample whose time is at or after t.
  const std::int64_t at = d <= 0 ? 0 : (d * rate_hz + kMicrosPerSecond - 1) / kMicrosPerSecond;
  // At 8,000 Hz with first 160, a t 25,000 us past base gives sample 200, so 40 samples are
  // dropped and the rest is copied.
  const std::int64_t i = std::clamp<std::int64_t>(at - first, 0, size);
  if (i == size) return nullptr;
  if (i == 0) return samples;
  return std::make_shared<const std::vector<std::uint8_t>>(samples->begin() + i, samples->end());
}

Micros VoiceDriver::cursor_time() const {
  // Rate 0 means nothing has been queued since the cursor was set; this also avoids dividing by
  // zero.
  if (cursor_rate_hz_ == 0) return cursor_base_;
  return cursor_base_ + cursor_count_ * kMicrosPerSecond / cursor_rate_hz_;
}

void VoiceDriver::send_block(Micros now, std::uint32_t rate_hz, Samples samples) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kVoiceBlock;
  e.time = now;
  e.rate_hz = rate_hz;
  e.samples = std::move(samples);
  submit(e);
}

void VoiceDriver::send_stop(Micros now) {
  SoundEvent e;
  e.kind = SoundEvent::Kind::kVoiceStop;
  e.time = now;
  submit(e);
}

// Leaves the error codes and the speaker alone, and sends no stop; callers silence the card first
// where needed.
void VoiceDriver::end_clip() {
  state_ = State::kIdle;
  status_ = 0;
  clip_.reset();
  decoded_all_ = false;
  on_card_.clear();
  held_.clear();
}

Integer VoiceDriver::output(std::uint16_t handle, Micros now) {
  // A new clip replaces the one that sounds, as a new DMA transfer would.
  stop(now);
  driver_error_ = kCtvdOk;
  dos_error_ = 0;
  clip_ = std::make_unique<Clip>(handle);
  if (VocError e = clip_->decoder.start(); e != VocError::kNone) {
    clip_.reset();
    if (e == VocError::kReadFailed) {
      driver_error_ = kCtvdReadFailed;
      dos_error_ = kDosInvalidHandle;
    } else {
      driver_error_ = kCtvdBadHeader;
    }
    return driver_error_;
  }
  state_ = State::kPlaying;
  status_ = kClipOut;
  // The program switches the speaker off after each clip and never back on:
  // starting a clip must make it heard.
  speaker_on_ = true;
  decoded_all_ = false;
  cursor_base_ = now;
  cursor_count_ = 0;
  cursor_rate_hz_ = 0;
  fill(now);
  // A clip with no sound has its end time at now, so it is over before this returns.
  finish_if_over(now);
  return driver_error_;  // nonzero when the very first block could not be played
}

void VoiceDriver::stop(Micros now) {
  if (state_ == State::kIdle) return;
  // When paused or muted the card has already been sent its stop.
  if (state_ == State::kPlaying && speaker_on_) send_stop(now);
  end_clip();
}

void VoiceDriver::pause(Micros now) {
  step(now);  // a clip that has just ended is over, not paused
  if (state_ != State::kPlaying) return;
  held_.clear();
  for (const Piece& p : on_card_) {
    // Base and first are left 0 because resume() queues the piece again and gives it a new place.
    if (Samples rest = p.unsounded_at(now)) held_.push_back(Piece{0, 0, p.rate_hz, rest});
  }
  on_card_.clear();
  if (speaker_on_) send_stop(now);
  state_ = State::kPaused;
}

void VoiceDriver::resume(Micros now) {
  if (state_ != State::kPaused) return;
  state_ = State::kPlaying;
  cursor_base_ = now;
  cursor_count_ = 0;
  cursor_rate_hz_ = 0;
  std::vector<Piece> held;
  held.swap(held_);
  for (const Piece& p : held) queue(now, p.rate_hz, p.samples);
  // The pause moved the end of the clip, so the old end time no longer holds.
  if (decoded_all_) end_time_ = cursor_time();
  fill(now);
  finish_if_over(now);
}

void VoiceDriver::break_loop(LoopBreak mode, Micros now) {
  if (state_ == State::kIdle || !clip_->decoder.break_loop(mode)) return;
  if (mode != LoopBreak::kNow) return;
  // What was queued ahead belongs to the loop being left.
  held_.clear();
  if (state_ != State::kPlaying) return;
  if (speaker_on_) send_stop(now);
  on_card_.clear();
  // The cursor still counted the dropped sound; left there, the next block would be timed too
  // late.
  cursor_base_ = now;
  cursor_count_ = 0;
  fill(now);
  finish_if_over(now);
}

void VoiceDriver::set_speaker(bool on, Micros now) {
  if (on == speaker_on_) return;
  speaker_on_ = on;
  if (state_ != State::kPlaying) return;
  if (!on) {
    send_stop(now);
    return;
  }
  // The time line ran on while muted, so sound rejoins the clip where it would have been by now.
  for (const Piece& p : on_card_) {
    if (Samples rest = p.unsounded_at(now)) send_block(now, p.rate_hz, rest);
  }
}

void VoiceDriver::queue(Micros now, std::uint32_t rate_hz, Samples samples) {
  // The count is only meaningful at one rate, so a change rebases it: after 441 samples at 22,050
  // Hz the base moves on 20,000 us and counting restarts.
  if (rate_hz != cursor_rate_hz_) {
    cursor_base_ = cursor_time();
    cursor_count_ = 0;
    cursor_rate_hz_ = rate_hz;
  }
  const auto count = static_cast<std::int64_t>(samples->size());
  on_card_.push_back(Piece{cursor_base_, cursor_count_, rate_hz, samples});
  cursor_count_ += count;
  if (speaker_on_) send_block(now, rate_hz, std::move(samples));
}

void VoiceDriver::fill(Micros now) {
  while (state_ == State::kPlaying && !decoded_all_) {
    if (cursor_time() < now) {
      // The card ran dry (the program kept it waiting); sound resumes now.
      cursor_base_ = now;
      cursor_count_ = 0;
    }
    if (cursor_time() >= now + kLead) return;
    const std::uint32_t rate = cursor_rate_hz_ != 0 ? cursor_rate_hz_ : kGuessRateHz;
    // 22,050 Hz gives 441 samples. The rate only sizes the request; the block is timed by the rate
    // the decoder returns.
    const auto most =
        static_cast<std::size_t>(std::max<std::int64_t>(1, rate * kPiece / kMicrosPerSecond));
    const VocChunk chunk = clip_->decoder.next(most, decode_buffer_);
    switch (chunk.kind) {
      case VocChunk::Kind::kSound:
        // Queued blocks outlive this pass while the decode buffer is reused, so each gets its own
        // copy.
        queue(now, chunk.rate_hz,
              std::make_shared<const std::vector<std::uint8_t>>(decode_buffer_));
        break;
      case VocChunk::Kind::kSilence:
        queue(now, chunk.rate_hz,
              std::make_shared<const std::vector<std::uint8_t>>(chunk.count, kSilentSample));
        break;
      case VocChunk::Kind::kEnd:
        decoded_all_ = true;
        end_time_ = cursor_time();
        break;
      case VocChunk::Kind::kError:
        fail(clip_->decoder.error(), now);
        return;
    }
  }
}

void VoiceDriver::fail(VocError error, Micros now) {
  const bool read_failed = error == VocError::kReadFailed;
  driver_error_ = read_failed ? kCtvdReadFailed : kCtvdBadData;
  dos_error_ = read_failed ? kDosInvalidHandle : 0;
  // Sound already queued is cut off too, not played out.
  if (speaker_on_) send_stop(now);
  end_clip();
}

void VoiceDriver::finish_if_over(Micros now) {
  if (state_ == State::kPlaying && decoded_all_ && now >= end_time_) end_clip();
}

void VoiceDriver::step(Micros now) {
  if (state_ != State::kPlaying) return;
  while (!on_card_.empty() && on_card_.front().end() <= now) on_card_.pop_front();
  // Must come before the end check, since it may be what finds the end of the file and sets the
  // end time.
  fill(now);
  finish_if_over(now);
}

Micros VoiceDriver::next_due() const {
  if (state_ != State::kPlaying) return Clock::kForever;
  // fill() leaves at least 40,000 us queued, so the next refill falls at least 20,000 us ahead and
  // cannot come due again at once.
  return decoded_all_ ? end_time_ : cursor_time() - kRefillMargin;
}

}  // namespace platform
