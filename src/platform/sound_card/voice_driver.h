// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The card's disk voice driver: plays a Creative Voice File from a DOS handle
// in the background while the program goes on.
//
// At each wait point it decodes just enough of the file to keep kLead of sound
// queued on the card, and hands it over as voice blocks stamped with the
// current time; the card plays queued blocks back to back, so each sample
// sounds at clip start + its index / rate whenever it was handed over. The
// clip's status drops to 0 at the program time its last sample has sounded.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/words.h"
#include "platform/sound_card/voc.h"

namespace platform {

class VoiceDriver final : public TimedDevice {
 public:
  static constexpr Micros kLead = 40'000;
  static constexpr Micros kRefillMargin = 20'000;  // refill when less than this is queued
  static constexpr Micros kPiece = 20'000;         // most sound handed over in one block

  // `status` is the kit's CT_VOICE_STATUS: 0xFFFF while a clip is out.
  explicit VoiceDriver(Word& status);
  ~VoiceDriver() override;

  // The kit's driver error codes (sbkit.h) come back from output().
  Integer output(std::uint16_t handle, Micros now);
  void stop(Micros now);
  void pause(Micros now);
  void resume(Micros now);
  void break_loop(LoopBreak mode, Micros now);
  void set_speaker(bool on, Micros now);

  // The kit reports the errors it finds before the driver runs through here.
  void set_error(Integer driver_error) {
    driver_error_ = driver_error;
    dos_error_ = 0;
  }
  Integer driver_error() const { return driver_error_; }
  Integer dos_error() const { return dos_error_; }

  void step(Micros now) override;
  Micros next_due() const override;

 private:
  enum class State : std::uint8_t { kIdle, kPlaying, kPaused };

  // A run of samples handed to the card; sample i sounds at
  // base + (first + i) * 1,000,000 / rate_hz.
  struct Piece {
    Micros base{0};
    std::int64_t first{0};
    std::uint32_t rate_hz{0};
    std::shared_ptr<const std::vector<std::uint8_t>> samples;

    Micros time_of(std::int64_t i) const;
    Micros end() const { return time_of(static_cast<std::int64_t>(samples->size())); }
    // The part not yet sounded at `t`, or null when all of it has.
    std::shared_ptr<const std::vector<std::uint8_t>> unsounded_at(Micros t) const;
  };

  struct Clip;

  Micros cursor_time() const;
  void queue(Micros now, std::uint32_t rate_hz,
             std::shared_ptr<const std::vector<std::uint8_t>> samples);
  void fill(Micros now);
  void finish_if_over(Micros now);
  void fail(VocError error, Micros now);
  void send_stop(Micros now);
  void send_block(Micros now, std::uint32_t rate_hz,
                  std::shared_ptr<const std::vector<std::uint8_t>> samples);
  void end_clip();

  Word& status_;
  State state_{State::kIdle};
  std::unique_ptr<Clip> clip_;
  bool decoded_all_{false};
  Micros end_time_{0};
  bool speaker_on_{false};
  Integer driver_error_{0};
  Integer dos_error_{0};

  // Where the next decoded sample goes on the clip's time line.
  Micros cursor_base_{0};
  std::int64_t cursor_count_{0};
  std::uint32_t cursor_rate_hz_{0};

  std::deque<Piece> on_card_;  // handed over, not yet all sounded
  std::vector<Piece> held_;    // what a pause took back from the card
  std::vector<std::uint8_t> decode_buffer_;
};

}  // namespace platform
