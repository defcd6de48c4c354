// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A file that appears under its name whole or not at all, so that a run
// killed while it writes leaves nothing behind: it is written without a
// name (O_TMPFILE) and linked in when whole. Where the file system cannot
// make a file without a name, it is named NAME.new-PID meanwhile, and such a
// file of a program no longer running is removed when the next one is made.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Closes it; a file not yet put in place is gone.
  ~NewFile();

  // Makes the file that is to become `path`, in its folder, to be given
  // `mode` less the umask when put in place. False with the system's error
  // number in `err`.
  bool open(const std::string& path, mode_t mode, int& err);
  int fd() const { return fd_; }

  // Writes it to the disk and puts it under its name: `replace` puts it in
  // place of a file there; else a file there stays, and `err` is EEXIST.
  // The folder is written to the disk too, so the name survives a power
  // cut. False with the system's error number in `err`.
  bool place(bool replace, int& err);

 private:
  std::string path_, temp_;  // temp_: the name meanwhile, if it has one
  int fd_ = -1;
  mode_t mode_ = 0;
  bool unnamed_ = false;
};

// Removes the NAME.new-PID files of `path` that programs no longer running
// left behind.
void remove_leftovers(const std::string& path);

// Writes the folder of `path` to the disk: its entries' names survive a
// power cut. False with the system's error number in `err`.
bool sync_folder_of(const std::string& path, int& err);

}  // namespace platform
