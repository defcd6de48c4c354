// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/sound_card/voc.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

constexpr char kSignature[] = "Creative Voice File\x1A";
// Leaves out the string's closing NUL, which is not in the file: 19 letters and spaces plus the
// 0x1A make 20 bytes, and the header size follows at byte 20.
constexpr std::size_t kSignatureBytes = sizeof(kSignature) - 1;
constexpr std::uint16_t kEndlessRepeat = 0xFFFF;
// The codecs of a new sound data block that are plain PCM.
constexpr std::uint32_t kCodecUnsigned8 = 0x0000;
constexpr std::uint32_t kCodecSigned16 = 0x0004;

enum BlockType : std::uint8_t {
  kTerminator = 0,
  kSoundData = 1,
  kSoundContinue = 2,
  kSilence = 3,
  kMarker = 4,
  kText = 5,
  kRepeatStart = 6,
  kRepeatEnd = 7,
  kExtended = 8,
  kNewSoundData = 9,
};

std::uint32_t u16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
std::uint32_t u24(const std::uint8_t* p) {
  return u16(p) | (p[2] << 16);
}
std::uint32_t u32(const std::uint8_t* p) {
  // The cast comes before the shift because a top byte of 0x80 or more would not fit a signed int.
  return u24(p) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The card's sample clock: one byte of time constant in sound data and silence
// blocks, a 16-bit one in extended blocks (for mono).
std::uint32_t rate_of_time_constant(std::uint8_t tc) {
  // The divisor runs from 1 to 256, so it is never zero. A constant of 165 gives 1000000 / 91 =
  // 10989 Hz; extreme results are left for playable_rate to turn down.
  return 1'000'000 / (256 - tc);
}
std::uint32_t rate_of_extended_constant(std::uint32_t tc) {
  // `tc` comes from 16 bits, so the divisor is at least 1. A constant of 40000 gives 256000000 /
  // 25536 = 10025 Hz.
  return 256'000'000 / (65536 - tc);
}

// A 16-bit little-endian signed sample, rounded to the nearest 8-bit
// unsigned one.
std::uint8_t to_8_bits(const std::uint8_t* p) {
  const auto s = static_cast<std::int16_t>(p[0] | (p[1] << 8));
  // Adding 32768 moves the range to 0..65535, and 128 is half an output step. Zero becomes 128;
  // 32767 would round up to 256, hence the cap at 255.
  return static_cast<std::uint8_t>(std::min(255, (s + 32768 + 128) >> 8));
}

bool playable_rate(std::uint32_t rate_hz) {
  return rate_hz >= VocDecoder::kMinRateHz && rate_hz <= VocDecoder::kMaxRateHz;
}

}  // namespace

// Reads on through short counts until `n` bytes are in. The end of the source before that is a
// truncation, so a caller for whom the end is acceptable must read directly, as read_block does
// for the type byte.
VocError VocDecoder::read_exact(void* buffer, std::size_t n) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    const long got = source_.read(p, n);
    if (got < 0) return VocError::kReadFailed;
    if (got == 0) return VocError::kTruncated;
    // offset_ has to follow each byte consumed, because repeats and the length probe seek to
    // positions taken from it.
    offset_ += got;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return VocError::kNone;
}

VocError VocDecoder::skip(std::size_t n) {
  // Read rather than seek past: a block that claims more than the file holds
  // must show up as truncated, not as a silent end.
  std::array<std::uint8_t, 4096> scratch;
  while (n > 0) {
    const std::size_t piece = std::min(n, scratch.size());
    if (VocError e = read_exact(scratch.data(), piece); e != VocError::kNone) return e;
    n -= piece;
  }
  return VocError::kNone;
}

// Makes the failure permanent and hands the error back, so start() can return it in one step;
// fail() does the same for next(), which returns a chunk.
VocError VocDecoder::stop(VocError error) {
  state_ = State::kFailed;
  error_ = error;
  return error;
}

VocChunk VocDecoder::fail(VocError error) {
  stop(error);
  return VocChunk{VocChunk::Kind::kError, 0, 0};
}

VocError VocDecoder::start() {
  std::array<std::uint8_t, kHeaderBytes> h{};
  const VocError e = read_exact(h.data(), h.size());
  // Only a failed read is told apart here. A file too short for the header goes on to the check
  // below, with the unread part of `h` still zero, and is reported as a bad header.
  if (e == VocError::kReadFailed) return stop(e);
  const std::uint32_t header_bytes = u16(&h[20]);
  const std::uint32_t version = u16(&h[22]);
  // The last test is the header's checksum: for version 0x010A the complement 0xFEF5 plus 0x1234
  // is 0x11129, so the field must hold 0x1129. The size test also keeps the subtraction below from
  // wrapping.
  const bool valid = e == VocError::kNone &&
                     std::memcmp(h.data(), kSignature, kSignatureBytes) == 0 &&
                     header_bytes >= kHeaderBytes && (version >> 8) == 1 &&
                     u16(&h[24]) == ((~version + 0x1234) & 0xFFFF);
  if (!valid) return stop(VocError::kBadHeader);
  version_ = version;
  // Later versions may grow the header; the data starts where it says.
  if (skip(header_bytes - kHeaderBytes) != VocError::kNone) return stop(VocError::kBadHeader);
  state_ = State::kBetweenBlocks;
  return VocError::kNone;
}

// Returns false when there is no loop to leave or decoding is over. Nothing is read here: the
// flags are acted on by read_block and end_repeat during a later next(), which is also where a
// read error would show.
bool VocDecoder::break_loop(LoopBreak mode) {
  if (!loop_.active || state_ == State::kFailed || state_ == State::kEnded) return false;
  if (mode == LoopBreak::kAtPassEnd) {
    loop_.break_at_pass_end = true;
    return true;
  }
  loop_.skipping_to_end = true;
  // Only sound has bytes left in the file to pass over. A silence block has been read in full, and
  // what remains of it is just a count.
  if (state_ == State::kSound) skip_before_next_block_ = left_in_block_;
  if (state_ == State::kSound || state_ == State::kSilence) state_ = State::kBetweenBlocks;
  left_in_block_ = 0;
  return true;
}

VocChunk VocDecoder::next(std::size_t max_samples, std::vector<std::uint8_t>& samples) {
  samples.clear();
  // A request for 0 samples is raised to 1, so that each chunk makes progress.
  max_samples = std::max<std::size_t>(max_samples, 1);
  for (;;) {
    switch (state_) {
      case State::kNotStarted:
        return fail(VocError::kBadHeader);
      case State::kFailed:
        return VocChunk{VocChunk::Kind::kError, 0, 0};
      case State::kEnded:
        return VocChunk{VocChunk::Kind::kEnd, 0, 0};
      case State::kSound: {
        // left_in_block_ counts bytes for sound but samples for silence. With 16-bit data, 1000
        // bytes left and a limit of 4096 give 500 samples.
        const std::size_t n = std::min(max_samples, left_in_block_ / bytes_per_sample_);
        if (bytes_per_sample_ == 1) {
          samples.resize(n);
          // On an error the samples already read are dropped, so an error chunk comes with an
          // empty buffer.
          if (VocError e = read_exact(samples.data(), n); e != VocError::kNone) {
            samples.clear();
            return fail(e);
          }
        } else {
          wide_buffer_.resize(2 * n);
          if (VocError e = read_exact(wide_buffer_.data(), 2 * n); e != VocError::kNone)
            return fail(e);
          samples.resize(n);
          for (std::size_t i = 0; i < n; ++i) samples[i] = to_8_bits(&wide_buffer_[2 * i]);
        }
        left_in_block_ -= n * bytes_per_sample_;
        if (left_in_block_ == 0) state_ = State::kBetweenBlocks;
        loop_.pass_made_sound = true;
        return VocChunk{VocChunk::Kind::kSound, rate_hz_, n};
      }
      case State::kSilence: {
        const std::size_t n = std::min(max_samples, left_in_block_);
        left_in_block_ -= n;
        if (left_in_block_ == 0) state_ = State::kBetweenBlocks;
        // Silence counts as sound here: a loop holding only silence takes time to play, so it may
        // go round again.
        loop_.pass_made_sound = true;
        return VocChunk{VocChunk::Kind::kSilence, rate_hz_, n};
      }
      case State::kBetweenBlocks:
        // One call handles one block. Those with nothing to play leave the state as it is, and the
        // loop comes back for the next.
        if (VocError e = read_block(); e != VocError::kNone) return fail(e);
        break;
    }
  }
}

VocError VocDecoder::read_block() {
  if (skip_before_next_block_ > 0) {
    const std::size_t n = skip_before_next_block_;
    // Cleared before skipping, so the remainder of an interrupted sound block is passed over once.
    skip_before_next_block_ = 0;
    if (VocError e = skip(n); e != VocError::kNone) return e;
  }
  std::uint8_t type = 0;
  // Read directly because the source ending between blocks is a normal end, just like a
  // terminator, while ending inside a block is a truncation.
  const long got = source_.read(&type, 1);
  if (got < 0) return VocError::kReadFailed;
  if (got == 0 || type == kTerminator) {
    state_ = State::kEnded;
    return VocError::kNone;
  }
  ++offset_;
  std::array<std::uint8_t, 12> b{};
  if (VocError e = read_exact(b.data(), 3); e != VocError::kNone) return e;
  const std::size_t length = u24(b.data());

  // On the way out of a loop blocks are passed over by length alone, unchecked. A format they set
  // does not take effect, so a continuation after the loop uses the last format actually decoded.
  if (loop_.skipping_to_end && type != kRepeatEnd) return skip(length);

  switch (type) {
    case kSoundData: {
      if (length < 2) return VocError::kBadBlockLength;
      if (VocError e = read_exact(b.data(), 2); e != VocError::kNone) return e;
      std::uint32_t rate = rate_of_time_constant(b[0]);
      std::uint8_t pack = b[1];
      // An extended block overrides the rate and packing of the next sound data block only; the
      // flag is cleared so that later ones use their own bytes again.
      if (have_extended_) {
        rate = extended_rate_hz_;
        pack = extended_pack_;
        have_extended_ = false;
      }
      if (pack != 0) return VocError::kUnsupportedFormat;
      if (!playable_rate(rate)) return VocError::kBadRate;
      have_format_ = true;
      // Kept apart from rate_hz_, which a silence block overwrites: a continuation after a silence
      // must return to the rate of the sound before it.
      format_rate_hz_ = rate;
      format_bytes_per_sample_ = 1;
      rate_hz_ = rate;
      bytes_per_sample_ = 1;
      left_in_block_ = length - 2;
      break;
    }
    case kSoundContinue:
      if (!have_format_) return VocError::kContinueWithoutFormat;
      rate_hz_ = format_rate_hz_;
      bytes_per_sample_ = format_bytes_per_sample_;
      if (length % bytes_per_sample_ != 0) return VocError::kBadBlockLength;
      left_in_block_ = length;
      break;
    case kSilence: {
      if (length != 3) return VocError::kBadBlockLength;
      if (VocError e = read_exact(b.data(), 3); e != VocError::kNone) return e;
      const std::uint32_t rate = rate_of_time_constant(b[2]);
      if (!playable_rate(rate)) return VocError::kBadRate;
      rate_hz_ = rate;
      // The file stores one less than the length, so 0 means one sample and 65535 means 65536.
      left_in_block_ = u16(b.data()) + 1;
      // Returns from here because the shared ending below would set the state to kSound.
      state_ = State::kSilence;
      return VocError::kNone;
    }
    case kRepeatStart: {
      if (length != 2) return VocError::kBadBlockLength;
      if (loop_.active) return VocError::kNestedRepeat;
      if (VocError e = read_exact(b.data(), 2); e != VocError::kNone) return e;
      const std::uint32_t count = u16(b.data());
      loop_ = Loop{};
      loop_.active = true;
      loop_.endless = count == kEndlessRepeat;
      // The first pass is not a repeat: a count of 3 leaves 2 repeats, three passes in all. A
      // count of 0 plays once, as 1 does.
      loop_.repeats_left = std::max<std::uint32_t>(count, 1) - 1;
      // offset_ now stands just past this block, at the type byte of the first block in the body.
      loop_.body_offset = offset_;
      return VocError::kNone;
    }
    case kRepeatEnd:
      if (length != 0) return VocError::kBadBlockLength;
      return end_repeat();
    case kExtended: {
      if (length != 4) return VocError::kBadBlockLength;
      if (VocError e = read_exact(b.data(), 4); e != VocError::kNone) return e;
      if (b[3] != 0) return VocError::kUnsupportedFormat;  // stereo
      have_extended_ = true;
      extended_rate_hz_ = rate_of_extended_constant(u16(b.data()));
      extended_pack_ = b[2];
      return VocError::kNone;
    }
    case kNewSoundData: {
      if (length < 12) return VocError::kBadBlockLength;
      if (VocError e = read_exact(b.data(), 12); e != VocError::kNone) return e;
      const std::uint32_t rate = u32(b.data());
      const std::uint8_t bits = b[4];
      const std::uint8_t channels = b[5];
      const std::uint32_t codec = u16(&b[6]);
      const bool pcm8 = bits == 8 && codec == kCodecUnsigned8;
      const bool pcm16 = bits == 16 && codec == kCodecSigned16;
      if (!(pcm8 || pcm16) || channels != 1) return VocError::kUnsupportedFormat;
      if (!playable_rate(rate)) return VocError::kBadRate;
      std::size_t bytes = 0;
      // Must come right after the 12 bytes are read, as it measures from offset_, which is now at
      // the first data byte.
      if (VocError e = new_sound_bytes(length - 12, bytes); e != VocError::kNone) return e;
      bytes_per_sample_ = pcm16 ? 2 : 1;
      if (bytes % bytes_per_sample_ != 0) return VocError::kBadBlockLength;
      have_format_ = true;
      format_rate_hz_ = rate;
      format_bytes_per_sample_ = bytes_per_sample_;
      rate_hz_ = rate;
      left_in_block_ = bytes;
      break;
    }
    default:  // markers, text and blocks of later versions carry nothing to play
      return skip(length);
  }
  // Shared by the three sound block types. One without data goes straight on to the next block, so
  // next() does not hand out an empty chunk.
  state_ = left_in_block_ > 0 ? State::kSound : State::kBetweenBlocks;
  return VocError::kNone;
}

// Settles how many data bytes a new sound block really has. In version 0x010A the stated length
// can be 8 short, so it looks ahead at what would follow. With 1000 stated, if the block seeming
// to start at byte 1000 does not fit, byte 1008 is 0 and the file ends there, the answer is 1008.
VocError VocDecoder::new_sound_bytes(std::size_t stated, std::size_t& bytes) {
  bytes = stated;
  if (version_ != 0x010A) return VocError::kNone;
  constexpr std::size_t kShortBy = 8;
  const long here = offset_;
  // A byte past the end of the file, or one that cannot be reached, is none.
  auto byte_at = [&](std::size_t ahead) {
    std::uint8_t b = 0;
    if (!source_.seek(here + static_cast<long>(ahead))) return -1;
    return source_.read(&b, 1) == 1 ? static_cast<int>(b) : -1;
  };
  // Taken as stated, the block must be followed by the file's end, a
  // terminator, or a block that fits in the file.
  bool stated_fits = true;
  // Both -1 (the file's end) and 0 (a terminator) leave the stated length accepted.
  if (const int type = byte_at(stated); type > 0) {
    const int l0 = byte_at(stated + 1), l1 = byte_at(stated + 2), l2 = byte_at(stated + 3);
    const std::size_t next = static_cast<std::size_t>(l0 | (l1 << 8) | (l2 << 16));
    // The type and length take 4 bytes, so the following block's last byte is at stated + 3 +
    // next; if that can be read, the block fits.
    stated_fits = l0 >= 0 && l1 >= 0 && l2 >= 0 && (next == 0 || byte_at(stated + 3 + next) >= 0);
  }
  // sox's layout: the 8 bytes, then a terminator that is the file's last byte.
  const bool sox_layout = !stated_fits && byte_at(stated + kShortBy) == kTerminator &&
                          byte_at(stated + kShortBy + 1) < 0;
  // The probes moved the source but not offset_, so the two must be brought together again before
  // any data is read.
  if (!source_.seek(here)) return VocError::kReadFailed;
  if (sox_layout) bytes = stated + kShortBy;
  return VocError::kNone;
}

VocError VocDecoder::end_repeat() {
  if (!loop_.active) return VocError::kRepeatEndWithoutStart;
  // A pass that played nothing ends the loop even if it is endless; otherwise next() would go
  // round for ever without returning a chunk.
  const bool again = !loop_.skipping_to_end && !loop_.break_at_pass_end && loop_.pass_made_sound &&
                     (loop_.endless || loop_.repeats_left > 0);
  if (!again) {
    // Also clears skipping_to_end, so the blocks after the loop are decoded again.
    loop_ = Loop{};
    return VocError::kNone;
  }
  if (!loop_.endless) --loop_.repeats_left;
  if (!source_.seek(loop_.body_offset)) return VocError::kReadFailed;
  offset_ = loop_.body_offset;
  // Each pass has to earn the next one by playing something itself.
  loop_.pass_made_sound = false;
  return VocError::kNone;
}

}  // namespace platform
