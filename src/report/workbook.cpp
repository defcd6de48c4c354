// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/workbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace report {
namespace {

// A zip archive ends with its directory's end record: 22 bytes, the last two
// of them the length of the comment that follows.
constexpr std::size_t kEndRecord = 22;

// The workbook as libxlsxwriter wrote it into `path` (a file of our own
// making, so plain stdio), read back whole.
bool read_back(const std::string& path, std::string& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return error = "cannot read the workbook back", false;
  bytes.clear();
  char buffer[1 << 16];
  // fread gives 0 both at the end of the file and on an error, so the loop's end alone proves
  // nothing; ferror tells the two apart, and has to be asked before fclose.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return error = "cannot read the workbook back", false;
  return true;
}

// Takes the parts by their places: "2026-12-23" gives 2026 from place 0, 12 from place 5 and 23
// from place 8. The text must have at least 8 characters, since substr throws when it starts past
// the end. The time stays at midnight.
lxw_datetime date_cell(const std::string& iso) {
  lxw_datetime d{};
  d.year = std::atoi(iso.substr(0, 4).c_str());
  d.month = std::atoi(iso.substr(5, 2).c_str());
  d.day = std::atoi(iso.substr(8, 2).c_str());
  return d;
}

}  // namespace

bool is_report_workbook(std::string_view last) {
  const std::size_t n = kWorkbookMark.size();
  // The mark has 21 bytes, so `last` must hold at least the file's final 43; fewer count as no
  // match.
  if (last.size() < kEndRecord + n || last.substr(last.size() - n) != kWorkbookMark) return false;
  std::string_view end = last.substr(last.size() - n - kEndRecord, kEndRecord);
  // The comment's length is stored low byte first: 21, then 0. Checking it as well as the mark
  // shows that the mark is the archive's comment and not just bytes at its end.
  return end.substr(0, 4) == "PK\x05\x06" && static_cast<unsigned char>(end[20]) == n &&
         end[21] == 0;
}

bool report_xlsx(const View& view, std::string& bytes, std::string& error) {
  // libxlsxwriter writes a file: a temporary one, read back and removed.
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string path = (dir / "kalvo-workbook-XXXXXX").string();
  // mkstemp creates the file and writes its real name over the X's, so `path` must be a string
  // that can be changed. The library opens the file again by name, and the descriptor is closed.
  const int fd = mkstemp(path.data());
  if (fd < 0) return error = "cannot make a temporary file for the workbook", false;
  close(fd);
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) {
    std::remove(path.c_str());
    return error = "cannot make the workbook", false;
  }
  lxw_doc_properties properties{};
  std::string title(tr(view.lang, "KALVO: the class's record of answers"));
  // The properties hold bare pointers, so `title` must live until they are handed over.
  properties.title = title.data();
  properties.author = const_cast<char*>("KALVO");
  workbook_set_properties(book, &properties);
  std::string sheet_name(tr(view.lang, "Overview"));
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name.c_str());
  if (view.lang == Lang::kHebrew) worksheet_right_to_left(sheet);
  lxw_format* head = workbook_add_format(book);
  format_set_bold(head);
  format_set_text_wrap(head);
  lxw_format* day = workbook_add_format(book);
  // A date cell is stored as a number of days; without this format it would show as that number.
  format_set_num_format(day, "yyyy-mm-dd");
  const Table table = overview_table(view);
  std::size_t columns = 0;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const Row& row = table[r];
    // Rows may differ in length; the widest one sets how far the column widths and the filter
    // reach.
    columns = std::max(columns, row.size());
    for (std::size_t c = 0; c < row.size(); ++c) {
      const Cell& cell = row[c];
      const auto rr = static_cast<lxw_row_t>(r);
      const auto cc = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        case Cell::kEmpty:
          break;
        case Cell::kText:
          if (!cell.text.empty())
            worksheet_write_string(sheet, rr, cc, cell.text.c_str(), r == 0 ? head : nullptr);
          break;
        case Cell::kNumber:
          worksheet_write_number(sheet, rr, cc, std::strtod(cell.text.c_str(), nullptr), nullptr);
          break;
        case Cell::kDate: {
          lxw_datetime d = date_cell(cell.text);
          worksheet_write_datetime(sheet, rr, cc, &d, day);
          break;
        }
      }
    }
  }
  // A column means there is at least one row, so table.size() - 1 below cannot wrap round.
  if (columns > 0) {
    worksheet_set_column(sheet, 0, 0, 24, nullptr);
    if (columns > 1)
      worksheet_set_column(sheet, 1, static_cast<lxw_col_t>(columns - 1), 14, nullptr);
    // Both ends count from 0 and are included: 5 rows of 3 columns end at row 4, column 2.
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(table.size() - 1),
                         static_cast<lxw_col_t>(columns - 1));
    worksheet_freeze_panes(sheet, 1, 1);
  }
  // Closing is what writes the file, and it frees the book with its sheet and formats even when it
  // fails: none of them may be used from here on.
  const lxw_error closed = workbook_close(book);
  bool ok = closed == LXW_NO_ERROR;
  if (!ok) error = lxw_strerror(closed);
  // Not read back after a failed close, so the library's error text stays. The temporary file is
  // removed either way.
  ok = ok && read_back(path, bytes, error);
  std::remove(path.c_str());
  if (!ok) return false;
  // The archive's comment says whose workbook it is.
  if (bytes.size() < kEndRecord || bytes.compare(bytes.size() - kEndRecord, 4, "PK\x05\x06") != 0 ||
      bytes[bytes.size() - 2] != 0 || bytes[bytes.size() - 1] != 0)
    return error = "the workbook's archive ends in a way not known", false;
  // The length goes in before the mark is appended, while the two length bytes are still the last
  // ones. One byte is enough for a mark shorter than 256; the high byte was just found to be 0.
  bytes[bytes.size() - 2] = static_cast<char>(kWorkbookMark.size());
  bytes += kWorkbookMark;
  return true;
}

}  // namespace report
