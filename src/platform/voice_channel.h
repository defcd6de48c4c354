// The sound card's voice channel as the mixer hears it: a queue of 8-bit
// unsigned PCM blocks played back to back, each at its own rate, resampled to
// the output rate.
//
// Blocks queue one after another the way DMA buffers do: a block that arrives
// while another still sounds starts exactly where the previous one ends, so a
// clip handed over in many small blocks plays without seams even when the
// blocks' start times were rounded to whole microseconds.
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

  void advance_source();

  std::uint32_t output_rate_hz_;
  std::deque<Block> blocks_;
  std::size_t position_{0};  // source sample now sounding in blocks_.front()
  // How far into the current source sample's period playback is, in
  // 1/output_rate_hz_ of a source sample: exact, so no drift over long clips.
  std::uint32_t phase_{0};
  // Playback glides from the previous source sample to the current one over
  // the current one's period (linear interpolation without look-ahead, which
  // would need a block that may not have arrived yet).
  std::int32_t previous_{0};
  std::int32_t current_{0};
};

}  // namespace platform
