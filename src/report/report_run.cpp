// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/report_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine/host_file.h"
#include "platform/machine/printable.h"
#include "platform/record/recorder.h"
#include "report/report.h"

namespace report {

using namespace platform;
using namespace platform::record;
namespace {

bool read_file(const std::string& path, std::string& text) {
  HostFile f(open_for_reading(path));
  if (!f) return false;
  char buf[1 << 16];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) text.append(buf, n);
  return !std::ferror(f.get());
}

// Whether two paths name one existing file (by another path or a link too).
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string local_date() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return date_text(tm);
}

}  // namespace

int run_report(const platform::CommandLine& o) {
  std::vector<std::string> files = o.operands;
  if (files.empty()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(state_folder(), ec))
      if (entry.path().extension() == ".tsv") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
  }
  // The page would replace a record it was made from.
  for (const std::string& path : files) {
    if (!o.html.empty() && same_file(o.html, path)) {
      std::fprintf(stderr, "kalvo: --html %s would overwrite the record %s\n",
                   printable(o.html).c_str(), printable(path).c_str());
      return 2;
    }
  }
  Records records;
  for (const std::string& path : files) {
    std::string text;
    errno = 0;
    if (!read_file(path, text)) {
      std::fprintf(stderr, "kalvo: cannot read %s: %s\n", printable(path).c_str(),
                   std::strerror(errno ? errno : EIO));
      return 1;
    }
    std::string why = add_records(text, records);
    if (!why.empty()) {
      std::fprintf(stderr, "kalvo: %s: %s\n", printable(path).c_str(), why.c_str());
      return 1;
    }
  }
  ReportChoice choice{o.child, o.days, local_date()};
  if (o.html.empty()) {
    std::fputs(report_text(records, choice).c_str(), stdout);
    return 0;
  }
  std::ofstream out(o.html, std::ios::binary | std::ios::trunc);
  out << report_html(records, choice);
  out.close();
  if (!out) {
    std::fprintf(stderr, "kalvo: cannot write %s: %s\n", printable(o.html).c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace report
