# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A class's record of a school year, as one exported file: 120 children
# (or -v children=N; half with Hebrew names, half with Latin ones), every school day from
# Sunday to Thursday between 1 September and 20 June, each child every day
# at about seven of the eleven activities and their levels, 72% right, 23%
# wrong and 5% left empty, and the quick game's score at the end of each
# game. About `bytes` bytes (20 MB unless said), or about `answers` answers.
# The same figures give the same file on any awk: its own random numbers
# (the minimal standard generator, exact in awk's doubles), never rand().
#   awk -v bytes=20000000 -f bench/class_record.awk >class.tsv
#   awk -v answers=1000000 -v children=30 -f bench/class_record.awk >class.tsv
function random() {  # 0 <= random() < 1
  seed = (seed * 48271) % 2147483647
  return seed / 2147483647
}
function pick(n) { return int(random() * n) }
function two(n) { return n < 10 ? "0" n : n }
# Day numbers of the civil calendar (days since 1970-01-01) and back.
function day_of(y, m, d,   era, yoe, doy, doe) {
  y -= m <= 2
  era = int(y / 400)
  yoe = y - era * 400
  doy = int((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5) + d - 1
  doe = yoe * 365 + int(yoe / 4) - int(yoe / 100) + doy
  return era * 146097 + doe - 719468
}
function date_of(z,   era, doe, yoe, y, doy, mp, d, m) {
  z += 719468
  era = int(z / 146097)
  doe = z - era * 146097
  yoe = int((doe - int(doe / 1460) + int(doe / 36524) - int(doe / 146096)) / 365)
  y = yoe + era * 400
  doy = doe - (365 * yoe + int(yoe / 4) - int(yoe / 100))
  mp = int((5 * doy + 2) / 153)
  d = doy - int((153 * mp + 2) / 5) + 1
  m = mp + (mp < 10 ? 3 : -9)
  return (y + (m <= 2)) "-" two(m) "-" two(d)
}
# One answer of child c to activity a: sets ex, expected, typed, result.
function exercise(a,   x, y, r) {
  if (act[a] == "number-practice") {
    x = lvl[a, level] == "1-9" ? 1 + pick(9) : 10 + pick(20)
    ex = "count " x; expected = x
  } else if (act[a] == "relations-pictures" || act[a] == "relations-sums") {
    x = pick(17); y = pick(17)
    ex = act[a] == "relations-sums" ? pick(7) "+" pick(7) " ? " pick(7) "+" pick(7) : x " ? " y
    expected = x < y ? "<" : x > y ? ">" : "="
  } else if (act[a] == "addition-practice" || act[a] == "subtraction-practice") {
    r = lvl[a, level] == "up-to-9" ? 9 : lvl[a, level] == "up-to-16" ? 16 : 24
    x = pick(r / 2 + 1); y = pick(r / 2 + 1)
    if (act[a] == "addition-practice") { ex = x "+" y "="; expected = x + y }
    else { ex = (x + y) "-" x "="; expected = y }
  } else if (act[a] == "multiplication-practice" || act[a] == "division-practice") {
    r = lvl[a, level] == "up-to-12" ? 4 : lvl[a, level] == "up-to-24" ? 6 : 10
    x = 1 + pick(r); y = 1 + pick(r)
    if (act[a] == "multiplication-practice") { ex = x "X" y "="; expected = x * y }
    else { ex = (x * y) ":" y "="; expected = x }
  } else if (act[a] == "missing-number") {
    x = pick(10); y = pick(10)
    if (pick(2)) { ex = x "+□=" (x + y); expected = y } else { ex = (x + y) "-□=" x; expected = y }
  } else if (act[a] == "quick-game") {
    x = pick(10); y = pick(10); ex = x "+" y; expected = x + y
  } else {
    r = lvl[a, level] == "up-to-99" ? 100 : 1000
    x = pick(r); y = pick(r)
    if (act[a] == "column-subtraction" && y > x) { r = x; x = y; y = r }
    ex = x (act[a] == "column-addition" ? "+" : "-") y " column " (1 + pick(3))
    expected = pick(10)
  }
  r = random()
  if (r < 0.72) { typed = expected; result = "right" }
  else if (r < 0.95) { typed = expected (expected ~ /^[0-9]+$/ ? 1 + pick(3) : "="); result = "wrong" }
  else { typed = ""; result = "wrong" }
  if (act[a] ~ /^relations/ && result == "wrong" && typed != "") typed = expected == "<" ? ">" : "<"
}
function line(date, t, c, a, seconds) {
  return date "\t" two(int(t / 3600)) ":" two(int(t / 60) % 60) ":" two(t % 60) "\t" name[c] "\t" \
         act[a] "\t" lvl[a, level] "\t" ex "\t" expected "\t" typed "\t" result "\t" seconds "\n"
}
# A child's answers of one day: about seven runs of one activity and level
# each; the quick game's runs end with their score. Returns the bytes,
# printing when out.
function child_day(date, c, answers, out,   n, a, t, s, run, bytes, score, text) {
  t = 8 * 3600 + pick(5 * 3600)
  for (n = 0; n < answers;) {
    a = 1 + pick(11); level = 1 + pick(levels[a]); score = 0
    run = 1 + int(answers / 7 * (0.5 + random()))
    for (s = 0; s < run && n < answers; ++s) {
      exercise(a)
      if (result == "right") score += 10
      seconds = int(5 + random() * 150) / 10
      t += int(seconds) + 1
      text = line(date, t, c, a, sprintf("%.1f", seconds)); ++n
      if (out) printf "%s", text
      bytes += length(text)
    }
    if (act[a] == "quick-game") {
      ex = "score"; expected = ""; typed = score; result = "score"
      text = line(date, ++t, c, a, "0.0"); ++n
      if (out) printf "%s", text
      bytes += length(text)
    }
  }
  return bytes
}
BEGIN {
  if (bytes == "") bytes = 20000000
  if (children == "") children = 120
  split("number-practice relations-pictures relations-sums addition-practice subtraction-practice " \
        "multiplication-practice division-practice missing-number quick-game column-addition " \
        "column-subtraction", act, " ")
  split("1-9,10-29|up-to-16|3-6|up-to-9,up-to-16,up-to-24|up-to-9,up-to-16,up-to-24|" \
        "up-to-12,up-to-24,up-to-60|up-to-12,up-to-24,up-to-60|practice|" \
        "speed-1,speed-3,speed-5,speed-9|up-to-99,up-to-999|up-to-99,up-to-999", all, "|")
  for (a = 1; a <= 11; ++a) {
    levels[a] = split(all[a], these, ",")
    for (l = 1; l <= levels[a]; ++l) lvl[a, l] = these[l]
  }
  split("נועה תמר מאיה יעל שירה אביגיל אלה הילה רוני ליה עדי שני איתי יונתן דניאל אורי נועם " \
        "אריאל עומר איתן יואב עידו אלון גיא רועי אסף", hebrew, " ")
  split("dana maya lior noa adam ben david eli amit tal yael ron sara lea omer ido gal " \
        "nir ella mia tom yoni avi dan", latin, " ")
  split("א ב ג ד כ ל מ ס ר ש", initial, " ")
  for (c = 0; c < children; ++c)
    name[c] = c % 2 ? latin[1 + int(c / 2) % 24] " " substr("abcdefghij", 1 + int(c / 48) + c % 5, 1) "." \
                    : hebrew[1 + int(c / 2) % 26] " " initial[1 + (int(c / 52) + c) % 10] "."
  # Sunday to Thursday from 1 September 2025 (a Monday) to 20 June 2026.
  first = day_of(2025, 9, 1); last = day_of(2026, 6, 20)
  for (d = first; d <= last; ++d)
    if ((d + 4) % 7 <= 4) school[++days] = date_of(d)  # 1970-01-01 was a Thursday
  # The answers a child gives a day, from the bytes of a trial day.
  seed = 7
  for (c = 0; c < children; ++c) trial += child_day(school[1], c, 100, 0)
  per_day = int((answers != "" ? answers : bytes * 100 * children / trial) / (days * children) + 0.5)
  if (per_day < 1) per_day = 1
  seed = 1
  printf "# kalvo answers, format 1\ndate\ttime\tchild\tactivity\titem\texercise\texpected\ttyped\tresult\tseconds\n"
  for (d = 1; d <= days; ++d)
    for (c = 0; c < children; ++c) child_day(school[d], c, per_day - 2 + pick(5), 1)
}
