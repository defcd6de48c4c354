// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Creative Voice File decoder: what valid files sound like, and that no
// malformed file crashes it or keeps it busy for ever.
#include "platform/sound_card/voc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "voc_builder.h"

namespace {

using platform::LoopBreak;
using platform::VocChunk;
using platform::VocDecoder;
using platform::VocError;
using namespace test_voc;

// Feeds VOC files built in memory to VocDecoder and compares what comes out with the expected
// samples, rates and errors. Most tests go through decode, which starts the decoder, calls next
// until it reports an end or an error, and gathers the chunks into a Decoded. The VocLoop tests
// call the decoder step by step instead, because they must break a loop at a known sample. In both
// cases the source has to exist before the decoder and outlive it, and start has to succeed before
// next is called.
class MemorySource final : public platform::ByteSource {
 public:
  explicit MemorySource(Bytes data) : data_(std::move(data)) {}
  long read(void* buffer, std::size_t n) override {
    // seek never lets at_ pass the end of the data, so this subtraction cannot wrap around.
    n = std::min(n, data_.size() - at_);
    // At the end of the data 0 is returned before memcpy, since an empty vector's data() may be
    // null.
    if (n == 0) return 0;
    std::memcpy(buffer, data_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }
  bool seek(long offset) override {
    // Seeking to the very end is allowed, and the next read then gives 0. A refused seek leaves
    // the position as it was.
    if (offset < 0 || static_cast<std::size_t>(offset) > data_.size()) return false;
    at_ = static_cast<std::size_t>(offset);
    return true;
  }

 private:
  Bytes data_;
  std::size_t at_{0};
};

// A clip as the driver would play it: silence spelled out as 0x80.
struct Decoded {
  VocError error{VocError::kNone};
  bool ended{false};
  Bytes samples;
  std::vector<std::uint32_t> rates;  // one per chunk
};

// The limit counts chunks returned, so it stops a decoder that plays for ever but not one that
// never returns from a single call to next.
constexpr std::size_t kPatience = 100'000;  // chunks: far more than any test file holds

// The default of 7 samples a chunk is small enough to split most sounds in these tests over
// several calls, so the decoder must keep its place within a block.
Decoded decode(const Bytes& file, std::size_t max_samples = 7) {
  MemorySource src(file);
  VocDecoder dec(src);
  Decoded d;
  d.error = dec.start();
  if (d.error != VocError::kNone) return d;
  Bytes chunk;
  for (std::size_t i = 0; i < kPatience; ++i) {
    const VocChunk c = dec.next(max_samples, chunk);
    if (c.kind == VocChunk::Kind::kEnd) {
      d.ended = true;
      return d;
    }
    if (c.kind == VocChunk::Kind::kError) {
      d.error = dec.error();
      return d;
    }
    // Each sound or silence chunk must bring at least one sample; empty chunks would let a decoder
    // run on without getting anywhere.
    EXPECT_GE(c.count, 1u);
    EXPECT_LE(c.count, max_samples);
    d.rates.push_back(c.rate_hz);
    if (c.kind == VocChunk::Kind::kSound) {
      EXPECT_EQ(chunk.size(), c.count);
      d.samples.insert(d.samples.end(), chunk.begin(), chunk.end());
    } else {
      // A silence chunk is judged by its count alone and the buffer is not looked at. 0x80 is the
      // midpoint of unsigned 8-bit sound.
      d.samples.insert(d.samples.end(), c.count, 0x80);
    }
  }
  return d;  // neither ended nor failed: the decoder would have hung
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything and have to
// build their samples themselves.
Bytes file_with(void (*blocks)(Bytes&)) {
  Bytes f = header();
  blocks(f);
  return f;
}

TEST(Voc, MalformedFilesGiveAnError) {
  struct Case {
    const char* what;
    Bytes file;
    VocError error;
  };
  auto bad_version = header();
  // Bytes 24 and 25 hold the check value computed from the version, so one flipped bit makes the
  // two disagree.
  bad_version[24] ^= 1;
  auto bad_signature = header();
  bad_signature[0] = 'c';
  const Case cases[] = {
      {"empty file", {}, VocError::kBadHeader},
      {"cut-off header",
       [] {
         auto f = header();
         f.resize(10);
         return f;
       }(),
       VocError::kBadHeader},
      {"wrong signature", bad_signature, VocError::kBadHeader},
      {"wrong checksum", bad_version, VocError::kBadHeader},
      {"version 2", header(0x0200), VocError::kBadHeader},
      {"header size below 26", header(0x010A, 20), VocError::kBadHeader},
      {"header claims more than the file",
       [] {
         auto f = header();
         // Byte 20 is the low byte of the header size. The check value covers only the version, so
         // it still matches, and the error must come from the size: 200 against a file of 26
         // bytes.
         f[20] = 200;
         return f;
       }(),
       VocError::kBadHeader},
      {"cut-off block length",
       [] {
         auto f = header();
         // A block type followed by only one of the three length bytes.
         f.insert(f.end(), {1, 10});
         return f;
       }(),
       VocError::kTruncated},
      {"sound block longer than the file",
       [] {
         auto f = header();
         // The length says 100, but only five bytes of body follow.
         f.insert(f.end(), {1, 100, 0, 0, 131, 0, 1, 2, 3});
         return f;
       }(),
       VocError::kTruncated},
      {"sound block without its rate", file_with([](Bytes& f) { block(f, 1, {131}); }),
       VocError::kBadBlockLength},
      {"packed sound", file_with([](Bytes& f) { sound(f, 131, ramp(10), 1); }),
       VocError::kUnsupportedFormat},
      {"empty sound block at 1 MHz", file_with([](Bytes& f) { sound(f, 255, {}); }),
       VocError::kBadRate},
      {"sound continue first", file_with([](Bytes& f) { block(f, 2, ramp(10)); }),
       VocError::kContinueWithoutFormat},
      {"silence of the wrong size", file_with([](Bytes& f) {
         // A silence body is three bytes: two for the length in samples and one for the time
         // constant.
         block(f, 3, {1, 0});
       }),
       VocError::kBadBlockLength},
      {"silence at 250 kHz", file_with([](Bytes& f) { silence(f, 10, 252); }), VocError::kBadRate},
      {"repeat end without start", file_with([](Bytes& f) { repeat_end(f); }),
       VocError::kRepeatEndWithoutStart},
      {"repeat inside repeat", file_with([](Bytes& f) {
         repeat_start(f, 2);
         repeat_start(f, 2);
       }),
       VocError::kNestedRepeat},
      {"repeat start of the wrong size", file_with([](Bytes& f) {
         block(f, 6, {1, 0, 0});
       }),
       VocError::kBadBlockLength},
      {"repeat end with a body", file_with([](Bytes& f) {
         repeat_start(f, 2);
         block(f, 7, {0});
       }),
       VocError::kBadBlockLength},
      {"stereo extended block", file_with([](Bytes& f) {
         // The last byte is the channel mode, where 1 means stereo.
         block(f, 8, {0, 0xA6, 0, 1});
       }),
       VocError::kUnsupportedFormat},
      {"16 bits with the 8-bit codec",
       file_with([](Bytes& f) { new_sound(f, 22050, ramp(10), 16); }),
       VocError::kUnsupportedFormat},
      {"16-bit sound of an odd length",
       file_with([](Bytes& f) { new_sound(f, 22050, ramp(11), 16, 1, 4); }),
       VocError::kBadBlockLength},
      {"16-bit sound continued by an odd length", file_with([](Bytes& f) {
         // The first ten bytes are five whole samples, so the error can come only from the three
         // bytes of the continuing block.
         new_sound(f, 22050, ramp(10), 16, 1, 4);
         block(f, 2, ramp(3));
       }),
       VocError::kBadBlockLength},
      {"A-law new sound", file_with([](Bytes& f) { new_sound(f, 22050, ramp(10), 8, 1, 6); }),
       VocError::kUnsupportedFormat},
      {"stereo new sound", file_with([](Bytes& f) { new_sound(f, 22050, ramp(10), 8, 2); }),
       VocError::kUnsupportedFormat},
      {"ADPCM new sound", file_with([](Bytes& f) { new_sound(f, 22050, ramp(10), 8, 1, 1); }),
       VocError::kUnsupportedFormat},
      {"new sound at 100 kHz", file_with([](Bytes& f) { new_sound(f, 100000, ramp(10)); }),
       VocError::kBadRate},
      {"new sound at 0 Hz", file_with([](Bytes& f) { new_sound(f, 0, {}); }), VocError::kBadRate},
      {"new sound block too short", file_with([](Bytes& f) {
         block(f, 9, {0x22, 0x56, 0, 0, 8});
       }),
       VocError::kBadBlockLength},
      {"unknown block of 16 MB in a small file",
       [] {
         auto f = header();
         // The stated length is 0xFFFFFF, or 16,777,215 bytes, with three present.
         f.insert(f.end(), {0x42, 0xFF, 0xFF, 0xFF, 1, 2, 3});
         return f;
       }(),
       VocError::kTruncated},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.file);
    EXPECT_EQ(d.error, c.error) << c.what;
    EXPECT_FALSE(d.ended) << c.what;
  }
}

TEST(Voc, SoundDataDecodesToItsSamplesAtItsRate) {
  struct Case {
    const char* what;
    Bytes file;
    std::uint32_t rate_hz;
  };
  // Every case below must decode to these samples, 100 to 119, however they are stored or divided
  // into blocks.
  const Bytes s = ramp(20, 100);
  const Case cases[] = {
      {"sound data", file_with([](Bytes& f) {
         // A time constant t means 1,000,000 / (256 - t) samples a second, so 131 gives 1,000,000
         // / 125 = 8000.
         sound(f, 131, ramp(20, 100));
         terminator(f);
       }),
       8000},
      {"sound data and continue", file_with([](Bytes& f) {
         sound(f, 156, ramp(5, 100));
         block(f, 2, ramp(15, 105));
         terminator(f);
       }),
       10000},
      {"extended then sound data", file_with([](Bytes& f) {
         block(f, 8, {0x4D, 0xA5, 0, 0});  // 65536 - 256,000,000 / 11025
         // The extended block's rate must win: the time constant 0 given here would by itself mean
         // about 3906 Hz. There is no terminator either, so the end of the file has to count as a
         // proper end.
         sound(f, 0, ramp(20, 100));
       }),
       11025},
      {"new sound data", file_with([](Bytes& f) {
         new_sound(f, 22050, ramp(20, 100));
         terminator(f);
       }),
       22050},
      {"16-bit new sound data", file_with([](Bytes& f) {
         new_sound(f, 22050, wide(ramp(20, 100)), 16, 1, 4);
         terminator(f);
       }),
       22050},
      {"16-bit new sound data and continue", file_with([](Bytes& f) {
         new_sound(f, 16000, wide(ramp(6, 100)), 16, 1, 4);
         block(f, 2, wide(ramp(14, 106)));
       }),
       16000},
      {"markers, text and unknown blocks in between", file_with([](Bytes& f) {
         block(f, 4, {1, 0});
         block(f, 5, {'h', 'i', 0});
         sound(f, 131, ramp(10, 100));
         // The unknown block must be skipped without losing the sound format, because the
         // continuing block after it relies on that format.
         block(f, 0x20, {9, 9, 9, 9});
         block(f, 2, ramp(10, 110));
       }),
       8000},
      {"a longer header",
       [] {
         // Four bytes of padding follow the usual 26, so the first block is found only by using
         // the header's size field.
         Bytes f = header(0x0114, 30);
         sound(f, 131, ramp(20, 100));
         return f;
       }(),
       8000},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.file);
    EXPECT_EQ(d.error, VocError::kNone) << c.what;
    EXPECT_TRUE(d.ended) << c.what;
    EXPECT_EQ(d.samples, s) << c.what;
    for (std::uint32_t r : d.rates) EXPECT_EQ(r, c.rate_hz) << c.what;
  }
}

TEST(Voc, SixteenBitSamplesRoundToTheNearestEightBitOne) {
  Bytes f = header();
  Bytes wide_samples;
  // The values sit on either side of the rounding steps. Exact halves go up: -128 gives 128 and
  // 128 gives 129, while -129 gives 127. 32767 would round to 256 and is held at 255.
  for (int v : {-32768, -129, -128, 0, 127, 128, 32767}) put16(wide_samples, v & 0xFFFF);
  new_sound(f, 11025, wide_samples, 16, 1, 4);
  const Decoded d = decode(f);
  EXPECT_EQ(d.error, VocError::kNone);
  EXPECT_EQ(d.samples, (Bytes{0, 127, 128, 128, 128, 129, 255}));
}

// sox's 16-bit files: version 1.10, one new sound data block whose length
// says 8 bytes less than it holds, then the terminator.
Bytes sox_style(unsigned version, const Bytes& samples) {
  Bytes f = header(version);
  new_sound(f, 8000, samples, 16, 1, 4);
  // The body is 12 bytes of format fields plus the samples. For 80 bytes of samples the true
  // length is 92 and the stated one 84.
  const std::size_t stated = samples.size() + 12 - 8;
  // The block starts right after the 26-byte header with its type, so its length is in bytes 27 to
  // 29, low byte first.
  f[27] = static_cast<std::uint8_t>(stated);
  f[28] = static_cast<std::uint8_t>(stated >> 8);
  f[29] = static_cast<std::uint8_t>(stated >> 16);
  terminator(f);
  return f;
}

TEST(Voc, SoxsShortLengthIsReadAsTheWholeBlock) {
  // Samples whose low bytes start no block that fits the file.
  Bytes samples = wide(ramp(40, 90));
  // wide leaves every low byte 0, and a 0 at the stated end of the block would read as a
  // terminator. With 0x77 there, the bytes give a block type and a length far beyond the file.
  for (std::size_t i = 0; i < samples.size(); i += 2) samples[i] = 0x77;
  const Decoded d = decode(sox_style(0x010A, samples));
  EXPECT_EQ(d.error, VocError::kNone);
  EXPECT_TRUE(d.ended);
  // Going by the stated length would lose the last 8 bytes and give only 36 samples.
  EXPECT_EQ(d.samples.size(), 40u);
  // A version 1.20 file is taken at its word.
  EXPECT_NE(decode(sox_style(0x0114, samples)).error, VocError::kNone);
}

TEST(Voc, SilenceLastsItsLengthAtItsRate) {
  const Decoded d = decode(file_with([](Bytes& f) {
    sound(f, 131, {1, 2});
    silence(f, 100, 156);
    sound(f, 131, {3});
  }));
  ASSERT_TRUE(d.ended);
  Bytes expected{1, 2};
  expected.insert(expected.end(), 100, 0x80);
  expected.push_back(3);
  EXPECT_EQ(d.samples, expected);
  // Fourteen chunks of 7 and one of 2 make 100. The sounds around the silence run at 8000 Hz, so
  // they are not counted.
  EXPECT_EQ(std::count(d.rates.begin(), d.rates.end(), 10000u), 15);  // 100 samples in sevens
}

TEST(Voc, RepeatPlaysTheBodyCountTimes) {
  struct Case {
    unsigned count;
    // The count is the total number of passes, not the number of extra ones, and a count of 0
    // still plays the body once.
    int passes;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
  for (const Case& c : cases) {
    Bytes f = header();
    sound(f, 131, {9});
    repeat_start(f, c.count);
    sound(f, 131, {1, 2, 3});
    silence(f, 2, 131);
    repeat_end(f);
    sound(f, 131, {7});
    // With two samples a chunk, the three-sample sound ends on a partial chunk in each pass, and
    // the jump back must cope with that.
    const Decoded d = decode(f, 2);
    ASSERT_TRUE(d.ended) << c.count;
    Bytes expected{9};
    for (int i = 0; i < c.passes; ++i) expected.insert(expected.end(), {1, 2, 3, 0x80, 0x80});
    expected.push_back(7);
    EXPECT_EQ(d.samples, expected) << c.count;
  }
}

TEST(Voc, EndlessRepeatOfNothingEnds) {
  const Decoded d = decode(file_with([](Bytes& f) {
    // 0xFFFF asks for an endless repeat, but the body yields no samples. The decoder has to give
    // up the loop itself, or next would never return.
    repeat_start(f, 0xFFFF);
    sound(f, 131, {});
    block(f, 4, {1, 0});
    repeat_end(f);
    sound(f, 131, {5});
  }));
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.samples, (Bytes{5}));
}

class VocLoop : public ::testing::Test {
 protected:
  // An endless loop of 0..9 between an intro (200) and an outro (250, 251).
  VocLoop() {
    Bytes f = header();
    sound(f, 131, {200});
    repeat_start(f, 0xFFFF);
    sound(f, 131, ramp(10));
    repeat_end(f);
    sound(f, 131, {250, 251});
    terminator(f);
    src_ = std::make_unique<MemorySource>(f);
    dec_ = std::make_unique<VocDecoder>(*src_);
    // An ASSERT cannot be used in a constructor, because it returns a value, so this is an EXPECT.
    EXPECT_EQ(dec_->start(), VocError::kNone);
  }
  // Returns fewer than n samples if the clip ends, fails or reaches a silence first.
  Bytes take(std::size_t n) {
    Bytes out, chunk;
    while (out.size() < n) {
      // Asking only for what is still missing keeps the decoder exactly at the n-th sample, which
      // the break tests depend on.
      const VocChunk c = dec_->next(n - out.size(), chunk);
      if (c.kind != VocChunk::Kind::kSound) break;
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
  }
  // The limit is far above what is left after a break, yet it stops the test from hanging if the
  // loop was not left.
  Bytes rest() { return take(1000); }

  // Members are destroyed in reverse order, so dec_ goes before the source it was built on.
  std::unique_ptr<MemorySource> src_;
  std::unique_ptr<VocDecoder> dec_;
};

TEST_F(VocLoop, BreakAtPassEndFinishesThePass) {
  // The intro, one full pass and four samples of the second, so the break comes in the middle of a
  // pass.
  EXPECT_EQ(take(1 + 10 + 4), (Bytes{200, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}));
  EXPECT_TRUE(dec_->break_loop(LoopBreak::kAtPassEnd));
  EXPECT_EQ(rest(), (Bytes{4, 5, 6, 7, 8, 9, 250, 251}));
}

TEST_F(VocLoop, BreakNowLeavesAtOnce) {
  EXPECT_EQ(take(1 + 10 + 4).size(), 15u);
  EXPECT_TRUE(dec_->break_loop(LoopBreak::kNow));
  // Samples 4 to 9 of the current pass are dropped and the outro follows directly.
  EXPECT_EQ(rest(), (Bytes{250, 251}));
}

TEST_F(VocLoop, BreakOutsideALoopDoesNothing) {
  Bytes chunk;
  dec_->next(1, chunk);  // the intro; the loop has not been reached
  EXPECT_FALSE(dec_->break_loop(LoopBreak::kNow));
  // Two and a half passes show that the refused break was not kept for when the loop began.
  EXPECT_EQ(take(25),
            (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
}

}  // namespace
