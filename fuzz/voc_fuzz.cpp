// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any file handed to the voice driver as a clip: the decoder must end, fail
// cleanly or keep producing sound, never read outside its buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sound_card/voc.h"

namespace {

class MemorySource final : public platform::ByteSource {
 public:
  MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  long read(void* buffer, std::size_t n) override {
    n = std::min(n, size_ - at_);
    if (n > 0) std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }
  bool seek(long offset) override {
    if (offset < 0) return false;
    at_ = std::min(static_cast<std::size_t>(offset), size_);
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses how many samples the driver asks for at a time.
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] * 7;
  MemorySource source(data + 1, size - 1);
  platform::VocDecoder decoder(source);
  if (decoder.start() != platform::VocError::kNone) return 0;
  std::vector<std::uint8_t> samples;
  // An endless repeat plays for ever by design; after a while the listener
  // breaks it, as Enter does in the program.
  constexpr std::size_t kBreakAfter = 50'000, kGiveUpAfter = 200'000;
  std::size_t total = 0;
  bool broke = false;
  for (;;) {
    const platform::VocChunk c = decoder.next(piece, samples);
    if (c.kind == platform::VocChunk::Kind::kEnd || c.kind == platform::VocChunk::Kind::kError)
      break;
    if (c.count == 0 || c.count > piece) __builtin_trap();
    if (c.kind == platform::VocChunk::Kind::kSound && samples.size() != c.count) __builtin_trap();
    total += c.count;
    if (total > kBreakAfter && !broke) {
      decoder.break_loop(platform::LoopBreak::kNow);
      broke = true;
    }
    if (total > kGiveUpAfter) break;
  }
  return 0;
}
