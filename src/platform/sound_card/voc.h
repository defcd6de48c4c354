// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Creative Voice File decoding, a little at a time: the voice driver pulls a
// few milliseconds of samples whenever it needs them, straight from the file.
//
// What plays: 8-bit unsigned mono PCM from sound data (1), sound continue (2),
// extended (8, before a sound data block) and new sound data (9) blocks;
// 16-bit signed mono PCM from new sound data blocks, which today's tools
// (sox, libsndfile) write; and silence (3). The card's converter is 8 bits
// wide, so 16-bit samples come out rounded to 8 bits, as the card plays them. Repeat loops (6 ...
// 7) replay their body from the file; a count of n plays it n times (0 is taken as 1), FFFFh for
// ever. Markers (4), text (5) and block types this decoder does not know are skipped by their
// length. A file that simply ends between blocks ends the clip, as a terminator block (0) does.
//
// sox writes new sound data blocks into files that say version 1.10 (a
// version before that block existed) and gives their length 8 bytes short.
// In such a file, a block that its stated length leaves followed by no block
// that fits, but 8 bytes later by a terminator that ends the file, takes
// those 8 bytes as its own.
//
// Everything else is an error that stops decoding for good: a bad header,
// packed (ADPCM, A-law, mu-law) or stereo data, 16 bits in an odd length, a rate outside
// 1,000..48,000 Hz, a block whose length does not fit its type, a file that ends inside a block, a
// repeat end without a start, a repeat inside a repeat. A loop whose pass produced no sound at all
// is left rather than replayed, so an endless repeat of nothing ends instead of hanging the
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Where the decoder reads: a file positioned at its start.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes: the count read (0 at the end) or -1 when reading fails.
  virtual long read(void* buffer, std::size_t n) = 0;
  // Moves to an absolute offset from the file's start; false on failure.
  virtual bool seek(long offset) = 0;
};

enum class VocError : std::uint8_t {
  kNone = 0,
  kReadFailed,             // the source could not be read or moved in
  kBadHeader,              // not a Creative Voice File
  kTruncated,              // the file ends inside a block
  kBadBlockLength,         // a block's length does not fit its type
  kBadRate,                // a rate outside 1,000..48,000 Hz
  kUnsupportedFormat,      // packed or stereo data
  kContinueWithoutFormat,  // sound continue with no sound data before it
  kRepeatEndWithoutStart,
  kNestedRepeat,
};

enum class LoopBreak : std::uint8_t {
  kAtPassEnd,  // finish the pass now playing, then go on after the loop
  kNow,        // go on after the loop at once
};

struct VocChunk {
  enum class Kind : std::uint8_t { kSound, kSilence, kEnd, kError };
  Kind kind{Kind::kEnd};
  std::uint32_t rate_hz{0};
  std::size_t count{0};  // samples, sounding or silent
};

class VocDecoder {
 public:
  static constexpr std::uint32_t kMinRateHz = 1000;
  static constexpr std::uint32_t kMaxRateHz = 48000;
  static constexpr std::size_t kHeaderBytes = 26;

  explicit VocDecoder(ByteSource& source) : source_(source) {}

  // Reads and checks the file header; the first call.
  VocError start();
  // The next stretch of the clip, 1..max_samples long, one rate and one kind.
  // Sound samples replace the contents of `samples`; silence leaves it empty.
  VocChunk next(std::size_t max_samples, std::vector<std::uint8_t>& samples);
  // Returns false, doing nothing, when no repeat loop is being decoded.
  bool break_loop(LoopBreak mode);

  VocError error() const { return error_; }

 private:
  enum class State : std::uint8_t {
    kNotStarted,
    kBetweenBlocks,
    kSound,
    kSilence,
    kEnded,
    kFailed
  };

  struct Loop {
    bool active{false};
    bool endless{false};
    std::uint32_t repeats_left{0};
    long body_offset{0};
    bool pass_made_sound{false};
    bool break_at_pass_end{false};
    bool skipping_to_end{false};
  };

  VocError read_block();
  // The sound bytes of a new sound data block with `stated` bytes after its
  // format; the decoder stays where it was.
  VocError new_sound_bytes(std::size_t stated, std::size_t& bytes);
  VocError end_repeat();
  // Reads exactly n bytes, or says why not.
  VocError read_exact(void* buffer, std::size_t n);
  VocError skip(std::size_t n);
  VocError stop(VocError error);
  VocChunk fail(VocError error);

  ByteSource& source_;
  State state_{State::kNotStarted};
  VocError error_{VocError::kNone};
  long offset_{0};
  std::uint32_t version_{0};
  std::size_t left_in_block_{0};           // sound bytes or silent samples
  std::size_t bytes_per_sample_{1};        // of the sound now decoding: 1, or 2 for 16-bit
  std::vector<std::uint8_t> wide_buffer_;  // 16-bit bytes before their rounding
  std::size_t skip_before_next_block_{0};
  std::uint32_t rate_hz_{0};
  bool have_format_{false};  // a sound block set the rate that sound continue uses
  std::uint32_t format_rate_hz_{0};
  std::size_t format_bytes_per_sample_{1};
  bool have_extended_{false};  // an extended block overrides the next sound data block
  std::uint32_t extended_rate_hz_{0};
  std::uint8_t extended_pack_{0};
  Loop loop_;
};

}  // namespace platform
