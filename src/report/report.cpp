// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/report.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "host/printable.h"
#include "report/chart.h"
#include "report/pieces.h"

namespace report {
namespace {

// What the overview and the parts share: the columns, the marks, the period.
struct Class {
  const View& v;
  std::vector<std::string> activities;  // the overview's columns, as the menu orders them

  // The overview's rows: the class list's children in its order, then those
  // with records who are not on it. `tally` is null for a child with none.
  struct Row {
    const std::string& name;
    const ChildTally* tally;
  };
  std::vector<Row> rows;
  long first_day = 0, last_day = -1;  // the days with answers in the period
  // Whether the parts show the days a week at a time: the class's days are
  // more than a chart shows a bar each.
  bool weeks() const { return last_day - first_day + 1 > kMostDayBars; }

  explicit Class(const View& view) : v(view) {
    std::set<std::string, ByMenu> all;
    for (const auto& [child, c] : v.gathered.children)
      for (const auto& [activity, a] : c.activities) {
        all.insert(activity);
        for (const auto& [item, t] : a.items)
          for (const auto& [day, n] : t.days) {
            first_day = last_day < first_day ? day : std::min(first_day, day);
            last_day = std::max(last_day, day);
          }
      }
    activities.assign(all.begin(), all.end());
    std::set<std::string_view> listed;
    for (const std::string& name : v.class_list) {
      if (!listed.insert(name).second) continue;
      auto it = v.gathered.children.find(name);
      rows.push_back({name, it == v.gathered.children.end() ? nullptr : &it->second});
    }
    for (const auto& [child, c] : v.gathered.children)
      if (listed.count(child) == 0) rows.push_back({child, &c});
  }
  std::string_view t(std::string_view english) const { return tr(v.lang, english); }
  std::string day(long d) const { return day_text(v.lang, d); }
  bool low(const ActivityTally& a) const {
    return a.period.answers() >= kLowOver && a.period.percent() < kLowShare;
  }
  bool idle(const ChildTally& c) const { return c.last_day <= v.end_day - kIdleDays; }
  bool attention(const ChildTally& c) const {
    return idle(c) || std::any_of(c.activities.begin(), c.activities.end(),
                                  [&](const auto& a) { return low(a.second); });
  }
  bool attention(const Row& r) const { return r.tally == nullptr || attention(*r.tally); }
  // What the row says instead of its cells, or beside them: a child on the
  // list who never practised, or none in the period.
  std::string_view none(const Row& r) const {
    if (r.tally == nullptr) return t("no practice yet");
    return no_answers(*r.tally) ? t("none in the period") : "";
  }
  static bool no_answers(const ChildTally& c) {
    return std::all_of(c.activities.begin(), c.activities.end(), [](const auto& a) {
      const Count& n = a.second.period;
      return n.answers() + n.empty + n.left + n.quick == 0;
    });
  }
  // The change of the share right against the period before, in points.
  std::optional<int> change(const ActivityTally& a) const {
    if (!v.period.bounded || a.period.answers() == 0 || a.before.answers() == 0) return {};
    return a.period.percent() - a.before.percent();
  }
  // The sentences that name dates, as text; the page's own words and dates
  // are passed in by html_of() (words escaped, each date kept whole).
  using Words = std::string (*)(std::string_view);
  using Date = std::string (*)(Lang, long);
  static std::string as_is(std::string_view words) { return std::string(words); }
  std::string period_line(Words words = as_is, Date date = day_text) const {
    const Period& p = v.period;
    const Lang l = v.lang;
    if (p.bounded)
      return format(words(t("%s to %s, compared with %s to %s")), date(l, p.first).c_str(),
                    date(l, p.last).c_str(), date(l, p.before_first()).c_str(),
                    date(l, p.first - 1).c_str());
    if (p.last < Period{}.last)
      return format(words(t("every day up to %s")), date(l, p.last).c_str());
    if (first_day <= last_day)
      return format(words(t("every day recorded, %s to %s")), date(l, first_day).c_str(),
                    date(l, last_day).c_str());
    return words(t("every day recorded"));
  }
  // The class's name, when given, and the day the report was made.
  std::string made_line(Words words = as_is, Date date = day_text) const {
    std::string out;
    if (!v.class_name.empty())
      out =
          format(
              words(t("class %s")),
              (words == as_is ? v.class_name : "<bdi>" + words(v.class_name) + "</bdi>").c_str()) +
          " · ";
    if (v.made_day >= 0) out += format(words(t("made on %s")), date(v.lang, v.made_day).c_str());
    return out;
  }
  std::string rule(Words words = as_is, Date date = day_text) const {
    return format(words(t("Marked *: under %d%% right over at least %d answers in an activity, or "
                          "no practice in the %d days up to %s.")),
                  kLowShare, kLowOver, kIdleDays, date(v.lang, v.end_day).c_str());
  }
  // The answers counted apart, as the rule under the table says them.
  std::string apart(Words words = as_is) const {
    return words(
        t("Counted apart, neither right nor wrong: answers left empty (among them the answer "
          "left empty that ended the activity, the child's way out), and answers typed under "
          "half a second after the question was shown, too quickly to have been read (the "
          "quick game aside)."));
  }
  std::string summary() const {
    const Gathered& g = v.gathered;
    std::string out = format(trn(v.lang, "%ld file read", "%ld files read", g.files), g.files) +
                      format(trn(v.lang, ", %ld answer", ", %ld answers", g.lines), g.lines);
    if (g.damaged > 0)
      out += format(
          trn(v.lang, "; %ld damaged line skipped", "; %ld damaged lines skipped", g.damaged),
          g.damaged);
    if (g.repeated > 0)
      out += format(trn(v.lang, "; %ld line that two files share counted once",
                        "; %ld lines that two files share counted once", g.repeated),
                    g.repeated);
    return out;
  }
};

// A raw control byte (NUL, ESC, DEL, …) as the record writes one, \xHH: a
// report is read whole, and no byte in it stops or steers a reader.
std::string visible_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    out += format("\\x%02X", c);
  }
  return out;
}

std::string percent_text(int percent) {
  return percent < 0 ? "\u2014" : format("%d%%", percent);
}
std::string change_text(std::optional<int> c) {
  return c ? format("%+d", *c) : "";
}

// The three exercises most often wrong, most first.
std::vector<std::pair<std::string, long>> most_wrong(const ItemTally& item) {
  return item.wrong.most(3);
}

bool no_items(const ChildTally& c) {
  return std::all_of(c.activities.begin(), c.activities.end(),
                     [](const auto& a) { return a.second.items.empty(); });
}

Count total(const ItemTally& item) {
  Count c;
  for (const auto& [day, n] : item.days) c.add(n);
  return c;
}

// The activity's answers a day (every level), or a week, in order.
Bars activity_bars(const ActivityTally& a, bool weeks) {
  std::map<long, Count> days;
  for (const auto& [item, t] : a.items)
    for (const auto& [day, n] : t.days) days[day].add(n);
  return bars_of(Bars(days.begin(), days.end()), weeks);
}

// The last days or weeks practised that the part lists under the chart.
constexpr std::size_t kLastBars = 4;
Bars last_bars(const Bars& bars) {
  return Bars(bars.end() - static_cast<long>(std::min(bars.size(), kLastBars)), bars.end());
}

// ---- text ----

// The characters of `text` a reader sees (the isolates around a formula
// take no room).
std::size_t width(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xE2 && text.substr(i + 1, 1) == "\x81" && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 2]) >= 0xA6 &&
        static_cast<unsigned char>(text[i + 2]) <= 0xA9) {
      i += 2;
      continue;
    }
    chars += (c & 0xC0) != 0x80;
  }
  return chars;
}

// The text report's rows: cells in columns, each column as wide as the
// widest cell in it that another cell follows, and two spaces more, but at
// least its own width (the English texts fit those). A row without a
// cell of a column leaves the column out.
class TextTable {
 public:
  explicit TextTable(std::vector<std::size_t> least) : widths_(std::move(least)) {}
  // `cells`: (column, text) in the order of the columns.
  void row(std::vector<std::pair<std::size_t, std::string>> cells) {
    if (out_ != nullptr) {
      *out_ += cells_text(cells);
      return;
    }
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
      widths_[cells[i].first] = std::max(widths_[cells[i].first], width(cells[i].second) + 2);
    if (!streamed_) lines_.push_back(std::move(cells));
  }
  // A line outside the columns.
  void line(std::string text) {
    if (out_ != nullptr)
      *out_ += text + "\n";
    else if (!streamed_)
      lines_.push_back({{kFree, std::move(text)}});
  }
  std::string str() const {
    std::string out;
    for (const auto& cells : lines_) out += cells_text(cells);
    return out;
  }
  // The rows that `rows` makes, never held: made once to find the columns'
  // widths, then again to write them to `out` as they come.
  void write(Pieces& out, const std::function<void(TextTable&)>& rows) {
    streamed_ = true;
    rows(*this);
    out_ = &out;
    rows(*this);
    out_ = nullptr;
  }

 private:
  using Cells = std::vector<std::pair<std::size_t, std::string>>;
  std::string cells_text(const Cells& cells) const {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out += cells[i].second;
      if (i + 1 < cells.size())
        out.append(
            widths_[cells[i].first] - std::min(widths_[cells[i].first], width(cells[i].second)),
            ' ');
    }
    return out + "\n";
  }

  static constexpr std::size_t kFree = ~std::size_t{0};
  std::vector<std::size_t> widths_;
  std::vector<Cells> lines_;
  bool streamed_ = false;
  Pieces* out_ = nullptr;
};

// A formula inside a Hebrew line of text, kept left to right.
std::string isolated(std::string_view formula) {
  return "\u2066" + std::string(formula) + "\u2069";
}
std::string plain(std::string_view formula) {
  return platform::printable(std::string(formula));
}
std::string isolated_printable(std::string_view formula) {
  return isolated(plain(formula));
}

std::string answers_text(const Class& k, long n) {
  return format(trn(k.v.lang, "%ld answer", "%ld answers", n), n);
}

std::string games_text(const Class& k, const ItemTally& t) {
  return format(trn(k.v.lang, "best score %ld (%ld game)", "best score %ld (%ld games)", t.games),
                t.best_score, t.games);
}

// A time kept in tenths of a second: to the tenth under a minute, where the
// record's tenths are kept exactly; in whole seconds from a minute up.
std::string time_text(const Class& k, long tenths) {
  std::string n =
      tenths < 600 ? format("%ld.%ld", tenths / 10, tenths % 10) : format("%ld", (tenths + 5) / 10);
  return format(k.t("%s s"), n.c_str());
}

// The answers counted apart, as a list ("2 too quick, 1 left the activity").
std::string apart_text(const Class& k, const Count& c) {
  std::string out;
  auto add = [&](long n, std::string_view fmt) {
    if (n > 0) out += (out.empty() ? "" : ", ") + format(k.t(fmt), n);
  };
  add(c.empty, N_("%ld left empty"));
  add(c.left, N_("%ld left the activity"));
  add(c.quick, N_("%ld too quick"));
  return out;
}

// The cells of a count: answers, share right and, where any, those counted
// apart, from the column `first` on.
void count_cells(const Class& k, const Count& c, std::size_t first,
                 std::vector<std::pair<std::size_t, std::string>>& cells, bool more) {
  cells.emplace_back(first, answers_text(k, c.answers()));
  cells.emplace_back(first + 1, format(k.t("%s right"), percent_text(c.percent()).c_str()));
  if (std::string apart = apart_text(k, c); !apart.empty())
    cells.emplace_back(first + 2, apart);
  else if (more)
    cells.emplace_back(first + 2, "");
}

// The heading of the last days or weeks practised.
std::string last_heading(const Class& k) {
  return std::string(
      k.t(k.weeks() ? N_("the last weeks practised") : N_("the last days practised")));
}
// A bar's day, or its week by the week's first day.
std::string bar_name(const Class& k, long day) {
  return k.weeks() ? format(k.t("week of %s"), k.day(day).c_str()) : k.day(day);
}

}  // namespace

bool is_report(std::string_view first) {
  auto starts = [&](std::string_view mark) { return first.substr(0, mark.size()) == mark; };
  return starts(kHtmlMark) || starts(kCsvMark) || starts(csv_mark(Lang::kEnglish)) ||
         starts(csv_mark(Lang::kHebrew)) ||
         // The page of earlier releases.
         (first.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n", 0) == 0 &&
          first.find("<title>KALVO: progress</title>") < 200);
}

void report_text(const View& v, const Sink& sink) {
  Class k(v);
  using platform::printable;
  // A formula, a change and the like read left to right inside Hebrew.
  const bool hebrew = v.lang == Lang::kHebrew;
  auto formula = hebrew ? isolated_printable : plain;
  Pieces out(sink);
  out += std::string(k.t("KALVO: the class's record of answers")) + "\n" + k.period_line() + "\n";
  if (std::string made = k.made_line(); !made.empty()) out += made + "\n";
  out += "\n";
  if (k.rows.empty()) out += std::string(k.t("No answers recorded.")) + "\n";
  if (!k.rows.empty()) out += std::string(k.t("Overview")) + "\n";
  // The overview's columns: the activity, the count's three, the change.
  TextTable overview({31, 13, 12, 14, 19, 0});
  for (const Class::Row& r : k.rows) {
    std::string_view none = k.none(r);
    overview.line((k.attention(r) ? "* " : "  ") + printable(r.name) +
                  (none.empty() ? "" : "  " + std::string(none)));
    if (r.tally == nullptr) continue;
    for (const auto& [activity, a] : r.tally->activities) {
      std::vector<std::pair<std::size_t, std::string>> cells;
      cells.emplace_back(0, "    " + printable(activity_name(v.lang, activity)));
      count_cells(k, a.period, 1, cells, true);
      if (auto ch = k.change(a))
        cells.emplace_back(4, format(k.t("%s against before"), change_text(ch).c_str()));
      cells.emplace_back(
          5, format(k.t("last practised %s"), k.day(a.last_day).c_str()) + (k.low(a) ? " *" : ""));
      overview.row(std::move(cells));
    }
  }
  out += overview.str();
  if (!k.rows.empty()) out += k.rule() + "\n" + k.apart() + "\n";
  // The parts' columns: the level (or the day or week), the count's three,
  // the time, the games.
  TextTable parts_table({18, 13, 12, 14, 0, 0});
  parts_table.write(out, [&](TextTable& parts) {
    for (const Class::Row& r : k.rows) {
      if (r.tally == nullptr) continue;
      const ChildTally& c = *r.tally;
      parts.line("");
      parts.line(printable(r.name));
      if (no_items(c)) parts.line("  " + std::string(k.t("No answers in the period.")));
      for (const auto& [activity, a] : c.activities) {
        if (a.items.empty()) continue;
        parts.line("  " + printable(activity_name(v.lang, activity)));
        for (const auto& [item, t] : a.items) {
          std::vector<std::pair<std::size_t, std::string>> cells;
          cells.emplace_back(0, "    " + printable(item_name(v.lang, item)));
          const long median = t.times.median();
          if (!t.days.empty()) count_cells(k, total(t), 1, cells, median >= 0 || t.games > 0);
          if (median >= 0)
            cells.emplace_back(4, format(k.t("typical time to answer (median): %s"),
                                         time_text(k, median).c_str()));
          if (t.games > 0) cells.emplace_back(5, games_text(k, t));
          parts.row(std::move(cells));
          std::string wrong;
          for (const auto& [exercise, times] : most_wrong(t))
            wrong += (wrong.empty() ? "" : ", ") + exercise_text(v.lang, exercise, formula) +
                     format(" (%ld)", times);
          if (!wrong.empty())
            parts.line("      " + std::string(k.t("most often wrong:")) + " " + wrong);
        }
        // The last days or weeks practised, in the levels' columns.
        const Bars last = last_bars(activity_bars(a, k.weeks()));
        if (last.empty()) continue;
        parts.line("    " + last_heading(k) + ":");
        for (const auto& [day, n] : last) {
          std::vector<std::pair<std::size_t, std::string>> cells;
          cells.emplace_back(0, "      " + bar_name(k, day));
          count_cells(k, n, 1, cells, false);
          parts.row(std::move(cells));
        }
      }
    }
  });
  out += "\n" + k.summary() + "\n";
  out.flush();
}

// ---- CSV ----

namespace {

// Whether a spreadsheet reads the cell as a number: digits, with a sign
// and a fraction perhaps (the counts, shares and changes the report writes).
bool is_number(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const auto point = text.find('.');
  auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return point == std::string_view::npos
             ? digits(text)
             : digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

// One field: quoted when it must be. A cell that begins as a formula would
// (=, +, -, @, a tab or a carriage return) is made text by a leading
// apostrophe, unless the whole cell is a number; a control byte, which a
// record never holds raw, is written as the record writes it.
std::string csv(std::string_view text) {
  std::string out;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
      !is_number(text))
    out = "'";
  out += visible_controls(text);
  if (out.find_first_of(",\"\r\n") == std::string::npos) return out;
  std::string q = "\"";
  for (char c : out) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The first row: the column names, so that a spreadsheet sorts and filters
// the table as it opens it.
std::vector<std::string> overview_columns(const Class& k) {
  std::vector<std::string> names = {std::string(k.t("child")), std::string(k.t("needs attention")),
                                    std::string(k.t("note"))};
  for (const std::string& activity : k.activities) {
    std::string name = activity_name(k.v.lang, activity);
    for (std::string_view what : {N_("%s: answers"), N_("%s: right (%%)"), N_("%s: too quick"),
                                  N_("%s: change"), N_("%s: last practised")})
      names.push_back(format(k.t(what), name.c_str()));
  }
  return names;
}

}  // namespace

std::string csv_mark(Lang lang) {
  return "\xEF\xBB\xBF" + csv(tr(lang, "child")) + "," + csv(tr(lang, "needs attention")) + ",";
}

Table overview_table(const View& v) {
  Class k(v);
  Table out;
  out.push_back({});
  for (const std::string& name : overview_columns(k)) out.back().push_back({name, Cell::kText});
  for (const Class::Row& r : k.rows) {
    Row row = {{r.name, Cell::kText},
               {k.attention(r) ? std::string(k.t("yes")) : "", Cell::kText},
               {std::string(k.none(r)), Cell::kText}};
    for (const std::string& activity : k.activities) {
      const ActivityTally* a = nullptr;
      if (r.tally != nullptr)
        if (auto it = r.tally->activities.find(activity); it != r.tally->activities.end())
          a = &it->second;
      if (a == nullptr) {
        row.insert(row.end(), 5, Cell{});
        continue;
      }
      auto number = [](long n) { return Cell{std::to_string(n), Cell::kNumber}; };
      auto change = k.change(*a);
      row.push_back(number(a->period.answers()));
      row.push_back(a->period.answers() > 0 ? number(a->period.percent()) : Cell{});
      row.push_back(number(a->period.quick));
      row.push_back(change ? number(*change) : Cell{});
      row.push_back({date_of(a->last_day), Cell::kDate});
    }
    out.push_back(std::move(row));
  }
  return out;
}

void report_csv(const View& v, const Sink& sink) {
  Pieces out(sink);
  out += "\xEF\xBB\xBF";
  for (const Row& row : overview_table(v)) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i)
      line += (i == 0 ? "" : ",") + (row[i].kind == Cell::kText ? csv(row[i].text) : row[i].text);
    out += line + "\r\n";
  }
  out.flush();
}

// ---- HTML ----

namespace {

std::string html(std::string_view text) {
  std::string out;
  for (char c : visible_controls(text)) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}
// A name from the record, isolated so that nothing in it turns the line.
std::string name_html(std::string_view text) {
  return "<bdi>" + html(text) + "</bdi>";
}
// An exercise is a formula: left to right in either language.
std::string formula_html(std::string_view text) {
  return "<bdi dir=\"ltr\">" + html(text) + "</bdi>";
}
// A date in a sentence: left to right, and never broken at its dashes, where
// a right-to-left line would show the pieces in the wrong order.
std::string date_html(Lang lang, long day) {
  return "<bdi dir=\"ltr\" class=\"date\">" + day_text(lang, day) + "</bdi>";
}

// An activity of a child's part: its chart, its last days or weeks, a row
// a level, the quick game's best score and the exercises most often wrong.
std::string activity_html(const Class& k, const std::string& activity, const ActivityTally& a) {
  std::string out;
  std::string name = activity_name(k.v.lang, activity);
  out += "<section class=\"activity\">\n<h3>" + name_html(name) + "</h3>\n";
  const Bars bars = activity_bars(a, k.weeks());
  if (!bars.empty())
    out += chart(k.v.lang, html(activity),
                 html(format(k.t(k.weeks() ? N_("%s: answers and share right per week")
                                           : N_("%s: answers and share right per day")),
                             name.c_str())),
                 bars);
  auto cells = [&](const Count& n) {
    return format("<td>%ld</td><td>", n.answers()) + percent_text(n.percent()) + "</td>";
  };
  const std::string heads =
      "<th>" + html(k.t("answers")) + "</th><th>" + html(k.t("right")) + "</th>";
  // Under the chart, its last days or weeks in numbers.
  if (const Bars last = last_bars(bars); !last.empty()) {
    out += "<table class=\"last\">\n<tr><th>" + html(last_heading(k)) + "</th>" + heads + "<th>" +
           html(k.t("counted apart")) + "</th></tr>\n";
    for (const auto& [day, n] : last)
      out += "<tr><td>" + html(bar_name(k, day)) + "</td>" + cells(n) + "<td>" +
             html(apart_text(k, n)) + "</td></tr>\n";
    out += "</table>\n";
  }
  out += "<table class=\"levels\">\n<tr><th>" + html(k.t("level")) + "</th>" + heads + "<th>" +
         html(k.t("left empty")) + "</th><th>" + html(k.t("left the activity")) + "</th><th>" +
         html(k.t("too quick")) + "</th><th>" + html(k.t("typical time to answer (median)")) +
         "</th></tr>\n";
  std::string extra, wrong;
  for (const auto& [item, t] : a.items) {
    std::string level = name_html(item_name(k.v.lang, item));
    if (!t.days.empty()) {
      long median = t.times.median();
      const Count n = total(t);
      out += "<tr class=\"item\"><td>" + level + "</td>" + cells(n) +
             format("<td>%ld</td><td>%ld</td><td>%ld</td><td>", n.empty, n.left, n.quick) +
             (median < 0 ? "" : html(time_text(k, median))) + "</td></tr>\n";
    }
    if (t.games > 0) extra += "<p>" + level + ": " + html(games_text(k, t)) + "</p>\n";
    // The exercises most often wrong: a line a level, as the text has them.
    std::string exercises;
    for (const auto& [exercise, times] : most_wrong(t))
      exercises += (exercises.empty() ? "" : ", ") +
                   exercise_text(k.v.lang, exercise, formula_html) + format(" (%ld)", times);
    if (!exercises.empty()) wrong += "<li>" + level + ": " + exercises + "</li>\n";
  }
  out += "</table>\n" + extra;
  if (!wrong.empty())
    out +=
        "<p>" + html(k.t("most often wrong:")) + "</p>\n<ul class=\"wrong\">\n" + wrong + "</ul>\n";
  out += "</section>\n";
  return out;
}

// A child's part is laid out only as it comes into view (content-visibility),
// which keeps the margins inside it from joining those outside: the space
// above it is its own. In print, the overview's cells take two lines each, so that a class of 35
// fits one A4 page; the page's corner prints the overview alone when asked
// (body.overview-only).
constexpr std::string_view kStyle = R"(
body { font: 15px/1.45 sans-serif; margin: 24px auto; max-width: 960px; padding: 0 12px; color: #222; }
h1 { font-size: 24px; } h2 { font-size: 20px; margin-top: 32px; border-bottom: 2px solid #ccc; }
h3 { font-size: 17px; margin: 24px 0 6px; }
table { border-collapse: collapse; margin: 6px 0; }
td, th { padding: 2px 8px; text-align: start; border-bottom: 1px solid #eee; vertical-align: top; }
section.activity td + td { text-align: end; } table.last td + td + td + td { text-align: start; }
.date { white-space: nowrap; }
table.overview td { font-size: 13px; white-space: nowrap; }
table.overview .low, table.overview .mark { background: #fde6d8; }
tr.item td { font-weight: bold; border-top: 1px solid #ccc; }
section.child { content-visibility: auto; contain-intrinsic-size: auto 1200px; margin-top: 32px; }
section.child > h2 { margin-top: 0; }
.note { color: #666; }
@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; max-width: none; font-size: 10pt; }
  .overview-part { break-after: page; break-inside: avoid; }
  table.overview td, table.overview th { font-size: 7pt; line-height: 1.15; padding: 1px 3px; }
  table.overview br.join { display: none; }
  .overview-part h1 { font-size: 14pt; margin: 0 0 4px; }
  .overview-part h2 { font-size: 11pt; margin: 6px 0 2px; }
  .overview-part p { margin: 3px 0; } .overview-part p.rule, .overview-part p.note { font-size: 7pt; }
  section.child { break-before: page; content-visibility: visible; }
  body.overview-only section.child, body.overview-only > p.note { display: none; }
  body.overview-only .overview-part { break-after: auto; }
  section.activity, .chart, tr { break-inside: avoid; }
}
)";

}  // namespace

std::string report_html(const View& v) {
  std::string page;
  report_html(v, [&](std::string_view piece) { page += piece; });
  return page;
}

void report_html(const View& v, const Sink& sink) {
  Class k(v);
  const bool hebrew = v.lang == Lang::kHebrew;
  Pieces out(sink);
  out += std::string(kHtmlMark) + "<html lang=\"" + std::string(lang_code(v.lang)) + "\" dir=\"" +
         (hebrew ? "rtl" : "ltr") + "\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
         html(k.t("KALVO: the class's record of answers")) + "</title>\n<style>" +
         std::string(kStyle) + std::string(chart_style()) + "</style>\n</head>\n<body>\n";
  if (k.first_day <= k.last_day)
    out += chart_frame({html(k.t("answers")), html(k.t("right (%)")),
                        html(k.t(k.weeks() ? N_("week") : N_("day")))});
  out += "<section class=\"overview-part\">\n<h1>" +
         html(k.t("KALVO: the class's record of answers")) + "</h1>\n<p>" +
         k.period_line(html, date_html) + "</p>\n";
  if (std::string made = k.made_line(html, date_html); !made.empty())
    out += "<p class=\"made\">" + made + "</p>\n";
  if (k.rows.empty())
    out += "<p>" + html(k.t("No answers recorded.")) + "</p>\n";
  else {
    out += "<h2>" + html(k.t("Overview")) + "</h2>\n<table class=\"overview\">\n<thead><tr><th>" +
           html(k.t("child")) + "</th>";
    for (const std::string& a : k.activities)
      out += "<th>" + name_html(activity_name(v.lang, a)) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const Class::Row& r : k.rows) {
      bool mark = k.attention(r);
      out += std::string("<tr><th scope=\"row\"") + (mark ? " class=\"mark\"" : "") + ">" +
             name_html(r.name) + (mark ? " *" : "") + "</th>";
      if (std::string_view none = k.none(r); !none.empty()) {
        out += format("<td class=\"none\" colspan=\"%zu\">",
                      std::max<std::size_t>(k.activities.size(), 1)) +
               html(none) + "</td></tr>\n";
        continue;
      }
      for (const std::string& activity : k.activities) {
        auto it = r.tally->activities.find(activity);
        if (it == r.tally->activities.end()) {
          out += "<td></td>";
          continue;
        }
        const ActivityTally& a = it->second;
        out += std::string("<td") + (k.low(a) ? " class=\"low\"" : "") + ">" +
               html(answers_text(k, a.period.answers())) + ", <br class=\"join\"/>" +
               html(format(k.t("%s right"), percent_text(a.period.percent()).c_str()));
        if (auto ch = k.change(a)) out += " <bdi dir=\"ltr\">(" + change_text(ch) + ")</bdi>";
        if (a.period.quick > 0)
          out += "<br/><span class=\"quick\">" +
                 html(format(k.t("%ld too quick"), a.period.quick)) + "</span>";
        out += "<br/>" + html(format(k.t("last practised %s"), k.day(a.last_day).c_str())) +
               (k.low(a) ? " *" : "") + "</td>";
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n<p class=\"rule\">" + k.rule(html, date_html) + "</p>\n" +
           "<p class=\"rule\">" + k.apart(html) + "</p>\n";
    if (v.period.bounded)
      out += "<p class=\"note\">" +
             html(k.t("In brackets: the change of the share right against "
                      "the period before, in percentage points.")) +
             "</p>\n";
  }
  out += "</section>\n";
  for (const Class::Row& r : k.rows) {
    if (r.tally == nullptr) continue;
    const ChildTally& c = *r.tally;
    out += "<section class=\"child\">\n<h2>" + name_html(r.name) + "</h2>\n";
    if (no_items(c)) out += "<p>" + html(k.t("No answers in the period.")) + "</p>\n";
    for (const auto& [activity, a] : c.activities) {
      if (a.items.empty()) continue;
      out += activity_html(k, activity, a);
    }
    out += "</section>\n";
  }
  out += "<p class=\"note\">" + html(k.summary()) + "</p>\n</body>\n</html>\n";
  out.flush();
}

}  // namespace report
