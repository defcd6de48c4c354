// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {
namespace {

std::string folder_of(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

std::string temp_name(const std::string& path) {
  return path + ".new-" + std::to_string(::getpid());
}

}  // namespace

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool NewFile::open(const std::string& path, mode_t mode, int& err) {
  path_ = path;
  mode_ = mode;
  remove_leftovers(path);
  // Linked in through /proc/self/fd, which a chroot may lack: then named.
  fd_ = ::open(folder_of(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0 && ::access(("/proc/self/fd/" + std::to_string(fd_)).c_str(), F_OK) == 0) {
    unnamed_ = true;
    return true;
  }
  if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    err = errno;
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  temp_ = temp_name(path);
  fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ >= 0) return true;
  err = errno;
  temp_.clear();
  return false;
}

bool NewFile::place(bool replace, int& err) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, mode_ & ~mask) != 0 || ::fsync(fd_) != 0) {
    err = errno;
    return false;
  }
  if (unnamed_) {
    // A name to rename from is needed to replace a file: it stands for as
    // long as the rename takes, and is a leftover like any other.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const std::string& name = replace ? (temp_ = temp_name(path_)) : path_;
    if (replace) ::unlink(name.c_str());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      err = errno;
      if (replace) temp_.clear();
      return false;
    }
  }
  if (replace ? ::rename(temp_.c_str(), path_.c_str()) != 0
              : !unnamed_ && ::link(temp_.c_str(), path_.c_str()) != 0) {
    err = errno;
    return false;
  }
  if (replace) temp_.clear();  // renamed: no longer there to remove
  return sync_folder_of(path_, err);
}

void remove_leftovers(const std::string& path) {
  const std::filesystem::path record(path);
  const std::string prefix = record.filename().string() + ".new-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_of(path), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string pid = name.substr(prefix.size());
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) continue;
    if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH)
      std::filesystem::remove(entry.path(), ec);
  }
}

bool sync_folder_of(const std::string& path, int& err) {
  const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  // A file system that cannot sync a folder (EINVAL) keeps its names anyway.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) err = errno;
  ::close(fd);
  return ok;
}

}  // namespace platform
