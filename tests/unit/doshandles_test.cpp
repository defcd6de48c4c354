// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS file handle table that serves the program's data files.
#include "platform/machine/doshandles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace {

namespace fs = std::filesystem;

class DosHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("kalvo_dos_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "CLIP.VOC", std::ios::binary) << "0123456789";
    std::ofstream(dir_ / "tune.cmf", std::ios::binary) << "abc";
    saved_dir_ = platform::machine().data_dir;
    platform::machine().data_dir = dir_.string();
  }
  void TearDown() override {
    // The handle table outlives a test, so it is emptied here; FifteenFilesAtATime leaves its
    // files open and counts on the first handle being 5.
    platform::dos_close_all();
    platform::machine().data_dir = saved_dir_;
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string saved_dir_;
};

TEST_F(DosHandles, OpensReadsSeeksAndCloses) {
  // Starts at a value other than 0, to show that a successful open clears it.
  std::uint16_t error = 99;
  const std::uint16_t h = platform::dos_open("CLIP.VOC", error);
  // DOS keeps handles 0 to 4 for its standard devices.
  ASSERT_GE(h, 5);
  EXPECT_EQ(error, 0);
  char buf[4] = {};
  EXPECT_EQ(platform::dos_read(h, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "012");
  EXPECT_TRUE(platform::dos_seek(h, 8));
  // The file has ten bytes, so from offset 8 only two are left. A read at the end gives 0, while
  // one on a closed handle gives -1.
  EXPECT_EQ(platform::dos_read(h, buf, 4), 2);
  EXPECT_EQ(platform::dos_read(h, buf, 4), 0);
  EXPECT_TRUE(platform::dos_close(h));
  EXPECT_FALSE(platform::dos_close(h));
  EXPECT_EQ(platform::dos_read(h, buf, 1), -1);
  EXPECT_FALSE(platform::dos_seek(h, 0));
}

TEST_F(DosHandles, NamesIgnoreCase) {
  std::uint16_t error = 0;
  for (const char* name : {"clip.voc", "Clip.Voc", "TUNE.CMF"}) {
    const std::uint16_t h = platform::dos_open(name, error);
    EXPECT_NE(h, 0) << name;
    platform::dos_close(h);
  }
}

TEST_F(DosHandles, OnlyPlainNamesOfExistingFilesOpen) {
  // This file does exist, so "../kalvo_outside.txt" is refused for its path and not for want of a
  // file.
  std::ofstream(dir_.parent_path() / "kalvo_outside.txt") << "x";
  for (const std::string& name :
       std::vector<std::string>{"", "missing.voc", "../kalvo_outside.txt", "..", "sub/CLIP.VOC",
                                "sub\\CLIP.VOC", dir_.string() + "/CLIP.VOC"}) {
    std::uint16_t error = 0;
    EXPECT_EQ(platform::dos_open(name, error), 0) << name;
    // 2 is DOS's "file not found", given for a name with a path as well.
    EXPECT_EQ(error, 2) << name;
  }
  fs::remove(dir_.parent_path() / "kalvo_outside.txt");
}

TEST_F(DosHandles, FifteenFilesAtATime) {
  std::vector<std::uint16_t> handles;
  std::uint16_t error = 0;
  for (int i = 0; i < 15; ++i) {
    handles.push_back(platform::dos_open("CLIP.VOC", error));
    // Handles are dealt out in order, 5 to 19.
    EXPECT_EQ(handles.back(), 5 + i);
  }
  EXPECT_EQ(platform::dos_open("CLIP.VOC", error), 0);
  // 4 is DOS's "too many open files".
  EXPECT_EQ(error, 4);
  platform::dos_close(handles[3]);
  // The freed handle, 8, is the only one left to give.
  EXPECT_EQ(platform::dos_open("CLIP.VOC", error), handles[3]);
}

}  // namespace
