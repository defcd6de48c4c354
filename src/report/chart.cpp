// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/chart.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace report {
namespace {

constexpr int kW = 640, kH = 240, kLeft = 48, kRight = 48, kTop = 36, kBottom = 44;
constexpr int kPlotW = kW - kLeft - kRight, kPlotH = kH - kTop - kBottom;
constexpr int kBase = kTop + kPlotH;  // the bars' foot, the share's 0%
constexpr int kFineBars = 12;         // up to so many bars, each labelled
constexpr int kMostLabels = 6;        // the labels under more bars, never crowded
// The frame's id, and the dot each point of the share's line is marked by.
constexpr std::string_view kFrameId = "kf", kDotId = "kd";

// Tenths as the page writes a number: "12", "12.5", "-3.2".
std::string tenths(long t) {
  std::string out = t < 0 ? "-" : "";
  const long a = t < 0 ? -t : t;
  out += std::to_string(a / 10);
  // Appended apart: g++ 12 at -O3 takes "." + a temporary for an
  // overlapping copy (-Wrestrict).
  if (a % 10 != 0) {
    out += '.';
    out += std::to_string(a % 10);
  }
  return out;
}

// Two numbers of a path, the second's sign its own separator.
std::string pair(long x, long y) {
  return tenths(x) + (y < 0 ? "" : " ") + tenths(y);
}

}  // namespace

std::string_view chart_style() {
  static const std::string style =
      ".chart { display: block; width: 640px; max-width: 100%; height: auto; direction: ltr; "
      "font: 12px sans-serif; fill: #444; }\n"
      "svg.frames { position: absolute; }\n"
      ".chart .bar { fill: none; stroke: #8fb3e0; }\n"
      ".chart .line { fill: none; stroke: #2a8a3a; stroke-width: 2.5; marker: url(#" +
      std::string(kDotId) +
      "); }\n"
      ".chart .day { text-anchor: middle; } .chart .count { text-anchor: end; }\n";
  return style;
}

long week_of(long day) {
  // Day 0, 1970-01-01, was a Thursday: Sunday is 3 mod 7.
  return day - (((day - 3) % 7) + 7) % 7;
}

Bars bars_of(const Bars& days, bool weeks) {
  if (!weeks) return days;
  Bars out;
  for (const auto& [day, c] : days) {
    const long week = week_of(day);
    if (out.empty() || out.back().first != week) out.emplace_back(week, Count{});
    out.back().second.add(c);
  }
  return out;
}

// The frame is drawn where each chart places it, out of the reach of the
// page's style rules by class: it carries its own colours, and takes its
// font from the chart.
std::string chart_frame(const FrameWords& words) {
  std::string out = format(
      "<svg class=\"frames\" xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\" "
      "aria-hidden=\"true\"><defs>\n<marker id=\"%s\" viewBox=\"0 0 8 8\" refX=\"4\" refY=\"4\" "
      "markerWidth=\"8\" markerHeight=\"8\" markerUnits=\"userSpaceOnUse\"><circle cx=\"4\" "
      "cy=\"4\" r=\"4\" fill=\"#2a8a3a\"/></marker>\n<g id=\"%s\">\n",
      std::string(kDotId).c_str(), std::string(kFrameId).c_str());
  out += format(
      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#fafafa\" stroke=\"#ccc\"/>\n",
      kLeft, kTop, kPlotW, kPlotH);
  for (int pct : {0, 50, 100}) {
    const int y = kBase - kPlotH * pct / 100;
    out += format(
        "<path d=\"M%d %dh%d\" stroke=\"#ddd\" stroke-dasharray=\"3 3\"/><text x=\"%d\" y=\"%d\">"
        "%d%%</text>\n",
        kLeft, y, kPlotW, kLeft + kPlotW + 6, y + 4, pct);
  }
  out += format("<text x=\"%d\" y=\"%d\" text-anchor=\"end\">0</text>\n", kLeft - 6, kBase + 4);
  out += format("<text x=\"%d\" y=\"16\" fill=\"#3d6ea8\">", kLeft) + words.answers + "</text>\n" +
         format("<text x=\"%d\" y=\"16\" fill=\"#2a8a3a\" text-anchor=\"end\">", kLeft + kPlotW) +
         words.right + "</text>\n" +
         format("<text x=\"%d\" y=\"%d\" text-anchor=\"middle\" class=\"axis\">",
                kLeft + kPlotW / 2, kH - 6) +
         words.axis + "</text>\n";
  return out + "</g></defs></svg>\n";
}

std::string chart(Lang lang, std::string_view activity, std::string_view label, const Bars& bars) {
  long most = 1;
  for (const auto& [day, c] : bars) most = std::max(most, c.answers());
  const long n = std::max<long>(static_cast<long>(bars.size()), 1);
  // Few bars stand where the plot's exact division puts them, to a tenth of
  // a pixel; many (a year's weeks) a whole number of pixels apart, the row
  // of them in the middle, their heights and shares in whole pixels: a
  // pixel of 160 at most from the exact, and half the digits.
  const bool fine = n <= kFineBars;
  const double exact = static_cast<double>(kPlotW) / static_cast<double>(n);
  const long step = n <= kPlotW ? kPlotW / n * 10 : kPlotW * 10 / n;  // tenths, when not fine
  const long first = (kLeft * 10 + (kPlotW * 10 - step * n) / 2 + step / 2) / 10 * 10;
  auto x_of = [&](long i) {
    return fine ? std::lround(10 * (kLeft + exact * (static_cast<double>(i) + 0.5)))
                : first + step * i;
  };
  // A length in tenths, in whole pixels when not fine.
  auto kept = [&](double tenths_exact) {
    return fine ? std::lround(tenths_exact) : std::lround(tenths_exact / 10) * 10;
  };
  const long bar =
      fine ? std::lround(10 * std::min(exact * 0.6, 48.0)) : std::max(1L, step * 6 / 10);
  std::string svg = format(
      "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" "
      "role=\"img\" data-activity=\"",
      kW, kH);
  svg += std::string(activity) + "\" aria-label=\"" + std::string(label) + "\">\n";
  svg += format("<use href=\"#%s\"/>\n", std::string(kFrameId).c_str());
  svg += format("<text x=\"%d\" y=\"%d\" class=\"count\">%ld</text>\n", kLeft - 6, kTop + 4, most);
  // The bars: each a vertical stroke as wide as a bar, up from the foot, one
  // path for them all ("M x foot v-h m dx h v-h' ..."); the share right: a
  // line through a point a bar ("M x y l dx dy dx dy ..."), each point
  // marked by the frame's dot. In tenths of a pixel throughout.
  std::string bars_d, line_d, labels;
  long bar_x = 0, top = 0, line_x = 0, line_y = 0;
  const long every = fine ? 1 : (n + kMostLabels - 1) / kMostLabels;
  for (long i = 0; i < static_cast<long>(bars.size()); ++i) {
    const auto& [day, c] = bars[static_cast<std::size_t>(i)];
    const long x = x_of(i);
    if (c.answers() > 0) {
      const long h = std::max(
          fine ? 1L : 10L,
          kept(10.0 * kPlotH * static_cast<double>(c.answers()) / static_cast<double>(most)));
      const bool first_bar = bars_d.empty();
      bars_d += first_bar ? 'M' : 'm';
      bars_d += first_bar ? pair(x, kBase * 10L) : pair(x - bar_x, top);
      bars_d += "v-";
      bars_d += tenths(h);
      bar_x = x;
      top = h;
      const long y = kBase * 10L - kept(kPlotH * c.percent() / 10.0);
      const bool first_point = line_d.empty();
      line_d += first_point ? 'M' : line_d.find('l') == std::string::npos ? 'l' : ' ';
      line_d += first_point ? pair(x, y) : pair(x - line_x, y - line_y);
      line_x = x;
      line_y = y;
    }
    if (i % every == 0)
      labels += "<tspan x=\"" + tenths(x) + "\">" + day_short(lang, day) + "</tspan>";
  }
  if (!bars_d.empty())
    svg += "<path d=\"" + bars_d + "\" class=\"bar\" stroke-width=\"" + tenths(bar) + "\"/>\n" +
           "<path d=\"" + line_d + "\" class=\"line\"/>\n";
  if (!labels.empty())
    svg += format("<text y=\"%d\" class=\"day\">", kBase + 16) + labels + "</text>\n";
  return svg + "</svg>\n";
}

}  // namespace report
