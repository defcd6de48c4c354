// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The name a child's record gets, and what a child's name may be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::record {

// A child's name as a file name, "NAME.tsv", readable in any script:
// letters, digits, marks and inner blanks stay; what a file system or a
// shell cannot take is written %HH (each byte of it): '/', '\\', the signs
// a shell reads as its own, '%', control and invisible characters, bytes
// that are not UTF-8, and a leading dot, dash or blank, a trailing blank or
// dot. No name reaches another folder, hides the file or looks like another.
std::string file_name_for(std::string_view child);
// The name earlier versions gave the file: every byte but the ASCII letters,
// digits, '-' and '_' written %HH.
std::string legacy_file_name_for(std::string_view child);

// A child's name as the record compares and keeps it: without its
// invisible format characters (Unicode's Cf: direction marks, joiners,
// soft hyphens, byte-order marks) and in Unicode's composed form (NFC), so
// that names drawn alike are one child however they were typed (a dagesh
// before or after a vowel, a letter with its dagesh as one character).
// A name already so, the most, is given back as it is; text that is no
// UTF-8 too.
std::string canonical_name(std::string_view child);

// A name's length as a reader counts it: in letters, the points, accents
// and invisible characters that go with them not counted.
std::size_t letters_in(std::string_view child);
inline constexpr std::size_t kMostLetters = 40;
// A file name's most bytes on the file systems a record goes to.
inline constexpr std::size_t kMostFileNameBytes = 255;

// What a child's name may be: 1 to 40 letters once canonical, with its file
// name within 255 bytes, on the desktop and in the page alike. False with `error` (in
// English, as the catalogue has it: the caller translates) otherwise.
bool valid_child_name(std::string_view child, std::string& error);

}  // namespace platform::record
