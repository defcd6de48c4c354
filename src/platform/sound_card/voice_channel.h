// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card's voice channel as the mixer hears it: a queue of 8-bit
// unsigned PCM blocks played back to back, each at its own rate, resampled to
// the output rate.
//
// Blocks queue one after another the way DMA buffers do: a block that arrives
// while another still sounds starts exactly where the previous one ends, so a
// clip handed over in many small blocks, ahead of time, plays without seams;
// a block that arrives to an empty queue starts at once. Resampling glides
// linearly from each sample to the next (taken from the next block when that
// is already queued), so a block at the output rate plays its samples as they
// are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

class VoiceChannel {
 public:
  static constexpr std::uint32_t kMaxRateHz = 1'000'000;

  explicit VoiceChannel(std::uint32_t output_rate_hz) : output_rate_hz_(output_rate_hz) {}

  void queue(std::shared_ptr<const std::vector<std::uint8_t>> samples, std::uint32_t rate_hz);
  // Drops every sample not yet played.
  void stop();
  bool active() const { return !blocks_.empty(); }

  // Adds the next `frames` output samples into `mix`.
  void add_to(std::int32_t* mix, std::size_t frames);

 private:
  struct Block {
    std::shared_ptr<const std::vector<std::uint8_t>> samples;
    std::uint32_t rate_hz{0};
  };

  std::int32_t following() const;
  void advance_source();

  std::uint32_t output_rate_hz_;
  std::deque<Block> blocks_;
  std::size_t position_{0};  // source sample now sounding in blocks_.front()
  // How far into the current source sample's period playback is, in
  // 1/output_rate_hz_ of a source sample: exact, so no drift over long clips.
  std::uint32_t phase_{0};
};

}  // namespace platform
