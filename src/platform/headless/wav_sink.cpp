// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wav_sink.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/host_file.h"
#include "host/messages.h"
#include "host/printable.h"

namespace platform {
namespace {

constexpr std::uint32_t kChannels = 1;
constexpr std::uint32_t kBitsPerSample = 16;
constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr std::size_t kHeaderBytes = 44;
// Long silent stretches are rendered a second at a time to keep the buffer small.
constexpr Micros kRenderStep = 1'000'000;

void put_u16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put_u32(std::uint8_t* p, std::uint32_t v) {
  put_u16(p, v & 0xFFFF);
  put_u16(p + 2, v >> 16);
}

}  // namespace

WavSink::WavSink(const std::string& path, OplEmulator opl, std::uint64_t max_data_bytes)
    : path_(path),
      max_data_bytes_(std::min(max_data_bytes, kMaxDataBytes)),
      file_(open_for_writing(path, error_)),
      mixer_(opl) {
  if (file_ == nullptr) return;
  write_header();  // a placeholder until finish() knows the sizes
  // A file that takes nothing (a full disk, /dev/full) is refused before
  // the run, not found out at its end.
  if (ok() && std::fflush(file_.get()) != 0) fail(errno);
}

void WavSink::fail(int err) {
  if (error_.empty()) error_ = std::strerror(err != 0 ? err : EIO);
}

WavSink::~WavSink() {
  close();
}

void WavSink::submit(const SoundEvent& event) {
  if (file_ == nullptr || full_) return;
  render_to(event.time);
  mixer_.push(event);
}

void WavSink::finish(Micros end) {
  if (file_ == nullptr) return;
  render_to(end);
  close();
}

void WavSink::render_to(Micros t) {
  while (!full_ && mixer_.time_of_next_sample() < t) {
    buffer_.clear();
    mixer_.render_until(std::min(t, mixer_.time_of_next_sample() + kRenderStep), buffer_);
    write_samples();
  }
}

void WavSink::write_samples() {
  const std::uint64_t room = (max_data_bytes_ - data_bytes_) / kBlockAlign;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), room));
  if (n < buffer_.size()) {
    // What comes after is rendered no more: it could not be kept.
    full_ = true;
    const std::uint64_t seconds = (data_bytes_ + n * kBlockAlign) / kBlockAlign / Mixer::kRateHz;
    std::fprintf(stderr,
                 _("kalvo: the WAV file %s is full (a WAV file holds at most 4 GiB): it keeps the "
                   "first %llu s of the run's sound, the rest is left out\n"),
                 printable(path_).c_str(), static_cast<unsigned long long>(seconds));
  }
  bytes_.resize(n * kBlockAlign);
  for (std::size_t i = 0; i < n; ++i)
    put_u16(&bytes_[2 * i], static_cast<std::uint16_t>(buffer_[i]));
  if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_.get()) != bytes_.size()) fail(errno);
  data_bytes_ += bytes_.size();
}

void WavSink::write_header() {
  if (file_ == nullptr) return;
  const auto data = static_cast<std::uint32_t>(data_bytes_);
  const auto rate = static_cast<std::uint32_t>(Mixer::kRateHz);
  std::array<std::uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  std::memcpy(&h[36], "data", 4);
  put_u32(&h[4], static_cast<std::uint32_t>(kHeaderBytes - 8) + data);
  put_u32(&h[16], 16);  // size of the fmt chunk
  put_u16(&h[20], 1);   // integer PCM
  put_u16(&h[22], kChannels);
  put_u32(&h[24], rate);
  put_u32(&h[28], rate * kBlockAlign);
  put_u16(&h[32], kBlockAlign);
  put_u16(&h[34], kBitsPerSample);
  put_u32(&h[40], data);
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0 ||
      std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size())
    fail(errno);
}

void WavSink::close() {
  if (file_ == nullptr) return;
  write_header();
  if (std::fclose(file_.release()) != 0) fail(errno);
}

}  // namespace platform
