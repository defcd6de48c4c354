// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "record/answer_line.h"
#include "share/whole_file.h"

namespace share {

namespace fs = std::filesystem;

namespace {

// Checks the shape only: 2026-99-99 passes. No slash or dot gets through, so an accepted date
// names a file directly inside days/, both when add builds the path and when days reads the
// folder.
bool is_date(std::string_view d) {
  return d.size() == 10 && d[4] == '-' && d[7] == '-' &&
         std::all_of(d.begin(), d.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

long lines_in(std::string_view text) {
  return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// The results are kept in the sent file between runs, so other constants would make each taken day
// look changed and wait again whole. The unsigned char keeps bytes above 0x7F from being
// sign-extended.
unsigned long long text_hash(std::string_view text) {
  unsigned long long h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// create_directories is true only when it made something, so a folder that already exists keeps
// the permissions it has.
Spool::Spool(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  if (fs::create_directories(folder_ + "/days", ec))
    for (const std::string& f : {folder_, folder_ + "/days"})
      fs::permissions(f, fs::perms::owner_all, fs::perm_options::replace, ec);
}

bool Spool::add(std::string_view line, std::string& why) {
  std::string date(line.substr(0, line.find('\t')));
  if (!is_date(date)) return why = "no date", false;
  std::string path = folder_ + "/days/" + date + ".tsv";
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return why = std::strerror(errno), false;
  struct stat st {};
  std::string text;
  // An empty file was just created or never filled, so the header goes in ahead of the line, in
  // the same write.
  if (::fstat(fd, &st) == 0 && st.st_size == 0) text = platform::record::kHeader;
  text += line;
  // One write, as the record's: two programs may add to one day.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Saved now, since fdatasync and close may overwrite errno.
  int err = errno;
  if (ok) ::fdatasync(fd);
  ::close(fd);
  if (!ok) why = std::strerror(err);
  return ok;
}

// Each entry is a date, a decimal byte count and a hexadecimal hash. Reading ends at the first
// entry that does not parse; no file gives no marks.
std::vector<Spool::Mark> Spool::marks() const {
  std::vector<Mark> out;
  std::istringstream in(read_whole(folder_ + "/sent"));
  Mark m;
  while (in >> m.date >> m.bytes >> std::hex >> m.hash >> std::dec) out.push_back(m);
  return out;
}

std::vector<Day> Spool::days() const {
  std::vector<Day> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_ + "/days", ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() != 14 || name.substr(10) != ".tsv" || !is_date(name.substr(0, 10))) continue;
    out.push_back({name.substr(0, 10), read_whole(entry.path().string()), false, 0});
  }
  // With this fixed-width form, text order is also date order.
  std::sort(out.begin(), out.end(), [](const Day& a, const Day& b) { return a.date < b.date; });
  const std::vector<Mark> taken = marks();
  for (Day& d : out) {
    auto m =
        std::find_if(taken.begin(), taken.end(), [&](const Mark& k) { return k.date == d.date; });
    d.sent = m != taken.end() && m->bytes == d.text.size() && m->hash == text_hash(d.text);
    // The lines after what was taken wait; a day changed otherwise waits whole.
    const std::size_t header = platform::record::kHeader.size();
    std::size_t from = header;
    // With 200 bytes marked and 260 in the file, a matching hash of the first 200 leaves only the
    // last 60 to count. If those 200 differ or the file got shorter, counting starts after the
    // header.
    if (m != taken.end() && m->bytes <= d.text.size() &&
        text_hash(std::string_view(d.text).substr(0, m->bytes)) == m->hash)
      from = std::max(from, m->bytes);
    // substr throws when it starts beyond the end, as it would for a file shorter than the header.
    d.waiting = from < d.text.size() ? lines_in(std::string_view(d.text).substr(from)) : 0;
  }
  return out;
}

// `text` is what was taken, not the file as it is now, so a line added meanwhile still counts as
// waiting.
void Spool::sent(const std::string& date, const std::string& text) {
  std::vector<Mark> all = marks();
  auto m = std::find_if(all.begin(), all.end(), [&](const Mark& k) { return k.date == date; });
  if (m == all.end()) m = all.insert(all.end(), Mark{date, 0, 0});
  m->bytes = text.size();
  m->hash = text_hash(text);
  std::ostringstream out;
  for (const Mark& k : all)
    out << k.date << ' ' << k.bytes << ' ' << std::hex << k.hash << std::dec << '\n';
  write_whole(folder_ + "/sent", out.str());
  write_whole(folder_ + "/taken", std::to_string(std::time(nullptr)) + "\n");
}

long Spool::waiting() const {
  long n = 0;
  for (const Day& d : days()) n += d.waiting;
  return n;
}

std::time_t Spool::last_taken() const {
  return static_cast<std::time_t>(std::atoll(read_whole(folder_ + "/taken").c_str()));
}

unsigned long long Spool::refused() const {
  return std::strtoull(read_whole(folder_ + "/refused").c_str(), nullptr, 16);
}

// Zero clears the note by removing the file, which refused then reads back as 0; an unchanged
// value is not written again.
void Spool::set_refused(unsigned long long settings) {
  std::error_code ec;
  if (settings == 0)
    fs::remove(folder_ + "/refused", ec);
  else if (settings != refused())
    write_whole(folder_ + "/refused", [&] {
      char hex[32];
      std::snprintf(hex, sizeof hex, "%llx\n", settings);
      return std::string(hex);
    }());
}

std::string Spool::device_name(bool& made) {
  made = false;
  std::string path = folder_ + "/device";
  std::string name = read_whole(path);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  if (!name.empty()) return name;
  // Short enough to read in a folder's list, random enough that a school's
  // devices never meet: 8 letters and digits from the kernel's random source.
  static const char* alphabet = "abcdefghjkmnpqrstuvwxyz23456789";
  unsigned char bytes[8] = {};
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    if (::read(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
      std::memset(bytes, 0, sizeof bytes);
    ::close(fd);
  }
  name = "pc-";
  // The alphabet has 31 characters: byte 40 gives index 9, a k.
  for (unsigned char b : bytes) name += alphabet[b % 31];
  write_whole(path, name + "\n");
  made = true;
  return name;
}

}  // namespace share
