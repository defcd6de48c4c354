// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <utility>

namespace report {
namespace {

using namespace platform::record;

// The activities in the order of the main menu's keys 1 to 9 and 0, with
// their Hebrew names.
struct Activity {
  std::string_view name, hebrew;
};
constexpr Activity kActivities[] = {
    {"number-practice", "הכרת המספרים"},
    {"relations-pictures", "יחס בין קבוצות"},
    {"addition-practice", "חיבור"},
    {"subtraction-practice", "חיסור"},
    {"multiplication-practice", "כפל"},
    {"division-practice", "חילוק"},
    {"missing-number", "הנעלם במשבצת"},
    {"column-addition", "חיבור מספרים גדולים"},
    {"column-subtraction", "חיסור מספרים גדולים"},
    {"relations-sums", "גדול, קטן ושווה"},
    {"quick-game", "תרגילים מהירים"},
};

std::size_t rank(std::string_view activity) {
  for (std::size_t i = 0; i < std::size(kActivities); ++i)
    if (kActivities[i].name == activity) return i;
  return std::size(kActivities);
}

std::string_view hebrew_name(std::string_view activity) {
  std::size_t r = rank(activity);
  return r < std::size(kActivities) ? kActivities[r].hebrew : std::string_view();
}

struct ByActivity {
  bool operator()(const std::string& a, const std::string& b) const {
    auto ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : a < b;
  }
};

// What one day (or all days) of one activity adds up to.
struct Tally {
  int answers = 0, right = 0, games = 0;
  long best_score = -1;
  std::vector<double> seconds;
  std::map<std::string, int> wrong;  // exercise -> times wrong

  void add(const Answer& a) {
    if (a.result == "score") {
      ++games;
      best_score = std::max(best_score, std::strtol(a.typed.c_str(), nullptr, 10));
      return;
    }
    ++answers;
    if (a.result == "right")
      ++right;
    else
      ++wrong[a.exercise];
    seconds.push_back(a.seconds);
  }
  int percent_right() const { return answers == 0 ? 0 : (200 * right + answers) / (2 * answers); }
  double median() const {
    if (seconds.empty()) return 0;
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    std::size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
  }
  // The three exercises most often wrong, most first.
  std::vector<std::pair<std::string, int>> most_wrong() const {
    std::vector<std::pair<std::string, int>> list(wrong.begin(), wrong.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (list.size() > 3) list.resize(3);
    return list;
  }
};

using Days = std::map<std::string, Tally>;                   // date -> tally
using Activities = std::map<std::string, Days, ByActivity>;  // activity -> days
using Children = std::map<std::string, Activities>;          // child -> activities

long day_number(const std::string& date) {
  std::tm tm{};
  tm.tm_year = std::atoi(date.substr(0, 4).c_str()) - 1900;
  tm.tm_mon = std::atoi(date.substr(5, 2).c_str()) - 1;
  tm.tm_mday = std::atoi(date.substr(8, 2).c_str());
  return static_cast<long>(timegm(&tm) / 86400);
}

Children gather(const Records& records, const ReportChoice& choice) {
  Children children;
  std::string child = choice.child ? escape(*choice.child) : std::string();
  long first_day = choice.days > 0 ? day_number(choice.today) - choice.days + 1 : 0;
  for (const Answer& a : records.answers) {
    if (choice.child && a.child != child) continue;
    if (choice.days > 0 && (day_number(a.date) < first_day || a.date > choice.today)) continue;
    children[a.child][a.activity][a.date].add(a);
  }
  return children;
}

std::string format(const char* fmt, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, values...);
  return buf;
}

std::string wrong_list(const Tally& t) {
  std::string out;
  for (const auto& [exercise, times] : t.most_wrong())
    out += (out.empty() ? "" : ", ") + exercise + format(" (%d)", times);
  return out;
}

std::string summary_line(const Records& records) {
  std::string out =
      format("%d file%s, %zu line%s read", records.files, records.files == 1 ? "" : "s",
             records.answers.size(), records.answers.size() == 1 ? "" : "s");
  if (records.skipped > 0)
    out += format("; %d damaged line%s skipped", records.skipped, records.skipped == 1 ? "" : "s");
  return out;
}

// Text for HTML: the record's fields are escaped already, but may hold <, &.
std::string html(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Per day, the answers as bars (left scale) and the share right as a line
// (right scale, 0 to 100%).
std::string chart(const std::string& activity, const Days& days) {
  constexpr int kW = 640, kH = 240, kLeft = 48, kRight = 48, kTop = 36, kBottom = 44;
  const int plot_w = kW - kLeft - kRight, plot_h = kH - kTop - kBottom;
  int most = 1;
  for (const auto& [date, t] : days) most = std::max(most, t.answers);
  const int n = static_cast<int>(days.size());
  const double step = static_cast<double>(plot_w) / std::max(n, 1);
  const double bar = std::min(step * 0.6, 48.0);
  std::string svg = format(
      "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\" role=\"img\" data-activity=\"",
      kW, kH, kW, kH);
  svg += html(activity) + "\" aria-label=\"" + html(activity) +
         ": answers and share right per day\">\n";
  svg += format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" class=\"plot\"/>\n", kLeft,
                kTop, plot_w, plot_h);
  for (int pct : {0, 50, 100}) {
    double y = kTop + plot_h - plot_h * pct / 100.0;
    svg += format("<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" class=\"grid\"/>\n", kLeft, y,
                  kLeft + plot_w, y);
    svg += format("<text x=\"%d\" y=\"%.1f\" class=\"pct\">%d%%</text>\n", kLeft + plot_w + 6,
                  y + 4, pct);
  }
  svg += format("<text x=\"%d\" y=\"%d\" class=\"count\">%d</text>\n", kLeft - 6, kTop + 4, most);
  svg += format("<text x=\"%d\" y=\"%d\" class=\"count\">0</text>\n", kLeft - 6, kTop + plot_h + 4);
  std::string line;
  int i = 0;
  for (const auto& [date, t] : days) {
    double cx = kLeft + step * (i + 0.5);
    double h = static_cast<double>(plot_h) * t.answers / most;
    svg += format(
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"bar\"><title>%s: %d "
        "answers, %d%% right</title></rect>\n",
        cx - bar / 2, kTop + plot_h - h, bar, h, date.c_str(), t.answers, t.percent_right());
    svg += format("<text x=\"%.1f\" y=\"%d\" class=\"day\">%s</text>\n", cx, kTop + plot_h + 16,
                  date.substr(5).c_str());
    double y = kTop + plot_h - plot_h * t.percent_right() / 100.0;
    if (t.answers > 0) {
      line += format("%s%.1f,%.1f", line.empty() ? "" : " ", cx, y);
      svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" class=\"dot\"/>\n", cx, y);
    }
    ++i;
  }
  if (!line.empty()) svg += "<polyline points=\"" + line + "\" class=\"line\"/>\n";
  svg += format(
      "<text x=\"%d\" y=\"16\" class=\"legend bars\">תשובות · answers</text>\n"
      "<text x=\"%d\" y=\"16\" class=\"legend right\">נכון · right (%%)</text>\n",
      kLeft, kLeft + plot_w);
  svg += format("<text x=\"%d\" y=\"%d\" class=\"axis\">יום · day</text>\n", kLeft + plot_w / 2,
                kH - 6);
  return svg + "</svg>\n";
}

constexpr std::string_view kStyle = R"(
body { font: 15px/1.45 sans-serif; margin: 24px auto; max-width: 720px; color: #222; }
h1 { font-size: 24px; } h2 { font-size: 20px; margin-top: 32px; border-bottom: 2px solid #ccc; }
h3 { font-size: 17px; margin: 24px 0 6px; }
[lang=he] { direction: rtl; unicode-bidi: isolate; }
table { border-collapse: collapse; margin: 6px 0; }
td, th { padding: 2px 10px; text-align: right; border-bottom: 1px solid #eee; }
th:first-child, td:first-child { text-align: left; }
.chart { display: block; max-width: 100%; height: auto; }
.chart text { font: 12px sans-serif; fill: #444; }
.chart .plot { fill: #fafafa; stroke: #ccc; }
.chart .grid { stroke: #ddd; stroke-dasharray: 3 3; }
.chart .bar { fill: #8fb3e0; }
.chart .line { fill: none; stroke: #2a8a3a; stroke-width: 2.5; }
.chart .dot { fill: #2a8a3a; }
.chart .day, .chart .axis { text-anchor: middle; }
.chart .count, .chart .legend.right { text-anchor: end; }
.chart .legend.bars { fill: #3d6ea8; } .chart .legend.right { fill: #2a8a3a; }
.note { color: #666; }
)";

std::string he(std::string_view hebrew, std::string_view english) {
  return "<span lang=\"he\">" + std::string(hebrew) + "</span> · " + std::string(english);
}

}  // namespace

std::string add_records(std::string_view text, Records& records) {
  auto newline = text.find('\n');
  if (text.substr(0, newline) != kFormatLine) {
    if (text.rfind("# kalvo answers, format ", 0) == 0)
      return "a record in a newer format than this KALVO reads";
    return "not a KALVO record of answers";
  }
  ++records.files;
  for (std::size_t from = newline == std::string_view::npos ? text.size() : newline + 1;
       from < text.size();) {
    auto end = text.find('\n', from);
    std::string_view line = text.substr(from, end - from);
    from = end == std::string_view::npos ? text.size() : end + 1;
    if (line == kColumnsLine || line.empty()) continue;
    // A last line without its newline was being written when the program
    // stopped: it may be cut anywhere, so it is not read at all.
    auto answer = end == std::string_view::npos ? std::nullopt : parse_line(line);
    if (answer)
      records.answers.push_back(std::move(*answer));
    else
      ++records.skipped;
  }
  return {};
}

std::string report_text(const Records& records, const ReportChoice& choice) {
  Children children = gather(records, choice);
  std::string out = "KALVO: the record of answers";
  if (choice.days > 0)
    out += format(", the last %d day%s", choice.days, choice.days == 1 ? "" : "s");
  out += "\n";
  if (children.empty()) out += "No answers recorded.\n";
  for (const auto& [child, activities] : children) {
    out += "\nchild " + child + "\n";
    std::map<std::string, std::map<std::string, const Tally*, ByActivity>> by_day;
    for (const auto& [activity, days] : activities)
      for (const auto& [date, tally] : days) by_day[date][activity] = &tally;
    for (const auto& [date, day] : by_day) {
      out += "  " + date + "\n";
      for (const auto& [activity, t] : day) {
        out += format("    %-24s", activity.c_str());
        if (t->answers > 0)
          out += format(" %4d answer%s  %3d%% right  median %5.1f s", t->answers,
                        t->answers == 1 ? " " : "s", t->percent_right(), t->median());
        if (t->games > 0)
          out += format("  best score %ld (%d game%s)", t->best_score, t->games,
                        t->games == 1 ? "" : "s");
        out += "\n";
        std::string wrong = wrong_list(*t);
        if (!wrong.empty()) out += "        most often wrong: " + wrong + "\n";
      }
    }
  }
  return out + "\n" + summary_line(records) + "\n";
}

std::string report_html(const Records& records, const ReportChoice& choice) {
  Children children = gather(records, choice);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<title>KALVO: progress</title>\n<style>" +
      std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>" + he("התקדמות", "Progress") +
      "</h1>\n";
  if (choice.days > 0)
    out += "<p>" +
           he(format("%d הימים האחרונים", choice.days), format("the last %d days", choice.days)) +
           "</p>\n";
  if (children.empty()) out += "<p>" + he("לא נרשמו תשובות", "No answers recorded.") + "</p>\n";
  for (const auto& [child, activities] : children) {
    out +=
        "<section class=\"child\">\n<h2>" + he("ילד/ה", "child") + ": " + html(child) + "</h2>\n";
    for (const auto& [activity, days] : activities) {
      Tally all;
      for (const auto& [date, t] : days) {
        all.answers += t.answers;
        all.right += t.right;
        all.games += t.games;
        all.best_score = std::max(all.best_score, t.best_score);
        all.seconds.insert(all.seconds.end(), t.seconds.begin(), t.seconds.end());
        for (const auto& [ex, n] : t.wrong) all.wrong[ex] += n;
      }
      std::string_view heb = hebrew_name(activity);
      out += "<section class=\"activity\">\n<h3>" +
             (heb.empty() ? html(activity) : he(heb, html(activity))) + "</h3>\n";
      out += chart(activity, days);
      out += "<table>\n<tr><th>" + he("יום", "day") + "</th><th>" + he("תשובות", "answers") +
             "</th><th>" + he("נכון", "right") + "</th><th>" + he("חציון שניות", "median s") +
             "</th></tr>\n";
      for (const auto& [date, t] : days)
        out += format("<tr><td>%s</td><td>%d</td><td>%d%%</td><td>%.1f</td></tr>\n", date.c_str(),
                      t.answers, t.percent_right(), t.median());
      out += "</table>\n";
      if (all.games > 0)
        out +=
            "<p>" + he("הניקוד הטוב ביותר", "best score") + format(": %ld</p>\n", all.best_score);
      auto wrong = all.most_wrong();
      if (!wrong.empty()) {
        out += "<p>" + he("התרגילים שטעו בהם הכי הרבה", "most often wrong") +
               ":</p>\n<ul class=\"wrong\">\n";
        for (const auto& [exercise, times] : wrong)
          out += "<li>" + html(exercise) + format(" (%d)</li>\n", times);
        out += "</ul>\n";
      }
      out += "</section>\n";
    }
    out += "</section>\n";
  }
  return out + "<p class=\"note\">" + html(summary_line(records)) + "</p>\n</body>\n</html>\n";
}

}  // namespace report
