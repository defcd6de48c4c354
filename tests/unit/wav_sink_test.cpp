// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The headless WAV file: its header, and that it holds what the mixer renders.
#include "platform/headless/wav_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/mixer/mixer.h"

namespace {

using platform::SoundEvent;

std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is widened to
// unsigned before its shift, as a value of 128 or more moved up 24 bits would not fit a signed
// int. Nothing checks the range, so at + 3 must lie inside b.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Zero hertz makes the event that turns the speaker off; any other value turns it on at that
// pitch.
SoundEvent speaker(platform::Micros t, std::uint32_t hz) {
  SoundEvent e;
  e.kind = hz == 0 ? SoundEvent::Kind::kSpeakerOff : SoundEvent::Kind::kSpeakerOn;
  e.time = t;
  e.freq_hz = hz;
  return e;
}

class WavSinkTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  // Test name and process id together keep tests that run at the same time in separate processes
  // from sharing a file.
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() /
      ("kalvo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       "_" + std::to_string(::getpid()) + ".wav");
};

TEST_F(WavSinkTest, HoldsTheWholeRunAsTheMixerRendersIt) {
  const std::vector<SoundEvent> events = {speaker(0, 500), speaker(2'500'000, 1200),
                                          speaker(2'600'000, 0)};
  {
    // The inner scope destroys the sink before the file is read back below.
    platform::WavSink sink(path_.string());
    for (const SoundEvent& e : events) sink.submit(e);
    // The end lies 0.4 s after the last event, so the file must also hold the silence that follows
    // it.
    sink.finish(3'000'000);
    EXPECT_TRUE(sink.ok());
  }
  platform::Mixer mixer;
  for (const SoundEvent& e : events) mixer.push(e);
  std::vector<std::int16_t> expected(3 * platform::Mixer::kRateHz);
  mixer.render(expected.data(), expected.size());

  const std::vector<std::uint8_t> file = read_file(path_);
  // Three seconds are 132300 samples of two bytes, 264644 bytes with the header. An ASSERT,
  // because the reads below index into the file unchecked.
  ASSERT_EQ(file.size(), 44 + 2 * expected.size());
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes.
  EXPECT_EQ(u32(file, 4), file.size() - 8);
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(file, 20), 1);  // PCM
  EXPECT_EQ(u16(file, 22), 1);  // mono
  EXPECT_EQ(u32(file, 24), 44100u);
  EXPECT_EQ(u32(file, 28), 88200u);
  EXPECT_EQ(u16(file, 32), 2);
  EXPECT_EQ(u16(file, 34), 16);
  EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
  EXPECT_EQ(u32(file, 40), 2 * expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(static_cast<std::int16_t>(u16(file, 44 + 2 * i)), expected[i]) << i;
}

TEST_F(WavSinkTest, ARunThatNeverFinishesStillLeavesAValidFile) {
  {
    // With no finish(), leaving the scope is all that ends this file.
    platform::WavSink sink(path_.string());
    sink.submit(speaker(0, 500));
    sink.submit(speaker(100'000, 0));
  }
  const std::vector<std::uint8_t> file = read_file(path_);
  // The sound reaches to the last event: 0.1 s at 44100 Hz is 4410 samples.
  ASSERT_EQ(file.size(), 44u + 2 * 4410);
  EXPECT_EQ(u32(file, 40), 2u * 4410);
}

// A file at the size limit of its format keeps what it holds, with the right
// sizes, and says on stderr that the rest is left out (here a limit of one
// second stands in for the format's 4 GiB).
TEST_F(WavSinkTest, AFullFileIsCutWithAMessage) {
  ::testing::internal::CaptureStderr();
  {
    // The limit counts bytes of sound without the header: 88200 bytes are 44100 samples, one
    // second.
    platform::WavSink sink(path_.string(), platform::kDefaultOplEmulator, 88200);
    sink.submit(speaker(0, 500));
    sink.submit(speaker(2'500'000, 1200));
    sink.finish(3'000'000);
    // Reaching the limit does not count as an error.
    EXPECT_TRUE(sink.ok());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "kalvo: the WAV file " + path_.string() +
                     " is full (a WAV file holds at most 4 GiB): it keeps the first 1 s of the "
                     "run's sound, the rest is left out\n");
  const std::vector<std::uint8_t> file = read_file(path_);
  ASSERT_EQ(file.size(), 44u + 88200);
  EXPECT_EQ(u32(file, 4), file.size() - 8);
  EXPECT_EQ(u32(file, 40), 88200u);
}

TEST(WavSink, AFullDiskIsFoundOutAtOnce) {
  // On Linux this device opens normally but fails each write for lack of space, so the error must
  // show before any event is submitted.
  platform::WavSink sink("/dev/full");
  EXPECT_EQ(sink.error(), "No space left on device");
}

TEST(WavSink, UnwritablePathIsReportedNotFatal) {
  platform::WavSink sink("/nonexistent-dir/x.wav");
  EXPECT_FALSE(sink.ok());
  // Both calls must simply return, though no file could be opened.
  sink.submit(speaker(0, 500));
  sink.finish(1'000'000);
}

}  // namespace
