// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/output_clash.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>

#include "host/file_identity.h"
#include "host/host_file.h"
#include "host/messages.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using Named = NamedFile;

// Pairs the wording a message will use with the identity of the file, so files are compared by
// identity but reported by the option or folder that led to them. A path for which existing_file
// gives no identity adds nothing.
std::vector<Named> inputs(const CommandLine& line, const std::string& data_dir) {
  std::vector<Named> found;
  if (auto id = existing_file(line.keys); id && !line.keys.empty())
    found.push_back({message(_("--keys %s"), line.keys.c_str()), *id});
  if (auto id = existing_file(line.class_list); id && !line.class_list.empty())
    found.push_back({message(_("the class list %s"), line.class_list.c_str()), *id});
  const std::string folder = line.data.empty() ? message(_("the data folder %s"), data_dir.c_str())
                                               : message(_("--data %s"), line.data.c_str());
  std::error_code ec;
  // Given ec, a folder that cannot be opened yields the end iterator and the loop adds nothing,
  // where the overload without it would throw. Subfolders are not entered.
  for (const auto& entry : fs::directory_iterator(data_dir, ec)) {
    if (auto id = existing_file(entry.path().string()))
      found.push_back({message(_("the data file %s of %s"),
                               entry.path().filename().string().c_str(), folder.c_str()),
                       *id});
  }
  return found;
}

struct Output {
  std::string what, path;
};

// Serves both checks below, so they look at the same paths. The order counts: output_unfit reports
// the first unfit one it meets.
std::vector<Output> output_paths(const CommandLine& line, const std::vector<ScriptStep>& steps) {
  std::vector<Output> found;
  if (!line.trace.empty())
    found.push_back({message(_("--trace %s"), line.trace.c_str()), line.trace});
  if (!line.wav.empty()) found.push_back({message(_("--wav %s"), line.wav.c_str()), line.wav});
  if (!line.record.empty())
    found.push_back({message(_("--record %s"), line.record.c_str()), line.record});
  // Must agree with the folder main hands to ScriptPlayer and the NAME.png written there, or the
  // checks would look at other files than the run writes.
  const std::string dir = line.shot_dir.empty() ? "." : line.shot_dir;
  std::set<std::string> pictures;  // a picture taken again replaces itself
  for (const ScriptStep& s : steps) {
    const bool picture = s.kind == ScriptStep::Kind::kShot || s.kind == ScriptStep::Kind::kSnap;
    // A script that shoots "a" twice lists ./a.png once: the second insert fails. Listed twice,
    // the picture would clash with itself.
    if (!picture || !pictures.insert(s.name).second) continue;
    const std::string path = dir + "/" + s.name + ".png";
    found.push_back(
        {message(_("the picture %s of --keys %s"), path.c_str(), line.keys.c_str()), path});
  }
  return found;
}

std::vector<Named> outputs(const CommandLine& line, const std::vector<ScriptStep>& steps) {
  std::vector<Named> found;
  for (const Output& o : output_paths(line, steps))
    if (auto id = output_file(o.path)) found.push_back({o.what, *id});
  return found;
}

}  // namespace

std::string output_clash(const CommandLine& line, const std::string& data_dir,
                         const std::vector<ScriptStep>& steps) {
  const std::vector<Named> in = inputs(line, data_dir);
  const std::vector<Named> out = outputs(line, steps);
  const std::optional<Clash> clash = first_clash(in, out);
  if (!clash) return {};
  return message(clash->with_input ? _("%s would overwrite %s") : _("%s and %s name one file"),
                 clash->output->what.c_str(), clash->with->what.c_str());
}

std::string output_unfit(const CommandLine& line, const std::vector<ScriptStep>& steps) {
  for (const Output& o : output_paths(line, steps)) {
    // stat follows links, so a link to a FIFO counts as a FIFO. A path that does not exist yet
    // makes stat fail and passes.
    struct stat st {};
    // A folder cannot be opened for writing at all, and fails as it did.
    if (stat(o.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
        !is_null_or_full(st))
      return message(_("%s is not a regular file"), o.what.c_str());
  }
  return {};
}

}  // namespace platform
