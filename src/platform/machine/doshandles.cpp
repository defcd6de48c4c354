// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/machine/doshandles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "host/host_file.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

// DOS keeps handles 0-4 for its standard devices; with the usual FILES=20
// the program gets the fifteen after them.
constexpr std::uint16_t kFirstHandle = 5;
constexpr std::size_t kHandleCount = 15;
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kTooManyOpenFiles = 4;

std::array<HostFile, kHandleCount> g_files;

std::FILE* file_of(std::uint16_t handle) {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandleCount) return nullptr;
  return g_files[handle - kFirstHandle].get();
}

// Only plain names in the data directory: the program names its data files,
// and nothing it is handed may reach outside that directory.
bool plain_name(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos;
}

std::string with_case(std::string name, bool upper) {
  std::transform(name.begin(), name.end(), name.begin(), [upper](unsigned char c) {
    return static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  });
  return name;
}

// DOS names ignore case and the data files may be stored either way.
HostFile open_data_file(const std::string& name) {
  std::string missing;  // a data file that is not there is the program's to handle
  for (const std::string& candidate : {name, with_case(name, false), with_case(name, true)}) {
    if (HostFile f = open_for_reading(data_path(candidate), missing)) return f;
  }
  return nullptr;
}

}  // namespace

std::uint16_t dos_open(const std::string& name, std::uint16_t& error) {
  error = 0;
  auto slot = std::find(g_files.begin(), g_files.end(), nullptr);
  if (!plain_name(name)) {
    error = kFileNotFound;
    return 0;
  }
  if (slot == g_files.end()) {
    error = kTooManyOpenFiles;
    return 0;
  }
  *slot = open_data_file(name);
  if (*slot == nullptr) {
    error = kFileNotFound;
    return 0;
  }
  return static_cast<std::uint16_t>(kFirstHandle + (slot - g_files.begin()));
}

bool dos_close(std::uint16_t handle) {
  if (file_of(handle) == nullptr) return false;
  g_files[handle - kFirstHandle].reset();
  return true;
}

long dos_read(std::uint16_t handle, void* buffer, std::size_t n) {
  std::FILE* f = file_of(handle);
  if (f == nullptr) return -1;
  return static_cast<long>(std::fread(buffer, 1, n, f));
}

bool dos_seek(std::uint16_t handle, long offset) {
  std::FILE* f = file_of(handle);
  return f != nullptr && offset >= 0 && std::fseek(f, offset, SEEK_SET) == 0;
}

void dos_close_all() {
  for (HostFile& f : g_files) f.reset();
}

}  // namespace platform
