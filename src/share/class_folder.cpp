// SPDX-FileCopyrightText: 2026 The KALVO developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share/class_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "host/home_folder.h"
#include "host/messages.h"
#include "host/printable.h"
#include "record/recorder.h"
#include "share/dav.h"
#include "share/whole_file.h"

namespace share {

namespace fs = std::filesystem;
using platform::_;
using platform::message;

namespace {

// As many requests at once as a browser makes to one server.
constexpr std::size_t kParallel = 6;

bool is_record_name(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".tsv") == 0 && name[0] != '.';
}

// A name of the server kept as one file name here: no folder, no hidden file.
std::string local_name(const std::string& name) {
  return url_segment(name);
}

// ETags compared weakly, as If-None-Match does: Apache tags a file written
// within the last second W/"…", and the same file later "…".
bool same_tag(std::string_view a, std::string_view b) {
  if (a.rfind("W/", 0) == 0) a.remove_prefix(2);
  if (b.rfind("W/", 0) == 0) b.remove_prefix(2);
  return a == b;
}

std::map<std::string, std::string> read_etags(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

std::string path_of(const std::string& url) {
  auto slash = url.find('/', url.find("://") + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace

std::string cache_folder_for(const Address& address) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string root = cache != nullptr && cache[0] == '/'
                         ? std::string(cache) + "/kalvo/share"
                         : platform::home_folder() + "/.cache/kalvo/share";
  return root + "/" + url_segment(address.folder);
}

std::vector<std::string> records_under(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && is_record_name(name)) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool look_at_class(const Settings& settings, Look& look, std::string& why) {
  look = Look{};
  const std::string cache = cache_folder_for(settings.address);
  std::error_code ec;
  fs::create_directories(cache, ec);
  fs::permissions(cache, fs::perms::owner_all, fs::perm_options::replace, ec);
  const std::string index = cache + "/etags";
  std::map<std::string, std::string> kept = read_etags(index), now;
  auto kept_files = [&] {
    look.files = records_under(cache);
    return !look.files.empty();
  };
  auto as_last_seen = [&](const std::string& url) {
    look.warning = message(_("the share %s could not be read (%s); the report shows the class "
                             "as it was at the last look"),
                           platform::printable(url).c_str(), why.c_str());
    return kept_files();
  };
  if (!start_network(why)) return as_last_seen(settings.address.folder);
  Dav dav(settings);
  // The class folder, then each device's folder in it; records lying in
  // the class folder itself are read too.
  std::vector<std::pair<std::string, std::string>> files;  // local name, URL
  std::vector<std::string> folders = {""};
  for (std::size_t k = 0; k < folders.size(); ++k) {
    const std::string url = settings.address.folder + folders[k];
    Reply r = dav.propfind(url);
    ++look.requests;
    Fault f = fault_of("PROPFIND", r);
    std::vector<Entry> entries;
    if (f == Fault::kNone && !parse_multistatus(r.body, path_of(url), entries)) f = Fault::kNotDav;
    if (f != Fault::kNone) {
      why = describe(f, r);
      look.bytes_down = dav.bytes_down();
      return as_last_seen(url) || k > 0;
    }
    for (const Entry& e : entries) {
      if (e.name[0] == '.') continue;  // no "..", and no hidden folder of the server
      if (e.folder && k == 0) {
        folders.push_back(url_segment(e.name) + "/");
      } else if (!e.folder && is_record_name(e.name)) {
        std::string local =
            (k == 0 ? ""
                    : local_name(url_decoded(folders[k].substr(0, folders[k].size() - 1))) + "/") +
            local_name(e.name);
        files.emplace_back(local, url + url_segment(e.name));
        now[local] = e.etag;
      }
    }
  }
  look.listed = static_cast<long>(files.size());
  // What changed, fetched a few at a time, each client on a connection of its own.
  struct Fetch {
    std::string local, url, old, listed;
    Reply reply;
  };
  std::map<std::string, std::string> etags;
  std::vector<Fetch> todo;
  for (const auto& [local, url] : files) {
    const bool have = fs::exists(cache + "/" + local, ec);
    auto old = kept.find(local);
    const std::string& listed = now[local];
    if (have && old != kept.end() && !listed.empty() && same_tag(old->second, listed))
      etags[local] = listed;  // unchanged since the last look: not fetched
    else
      todo.push_back({local, url, have && old != kept.end() ? old->second : "", listed, {}});
  }
  std::atomic<std::size_t> next{0};
  std::atomic<long long> down{dav.bytes_down()};
  std::vector<std::thread> workers;
  for (std::size_t w = 0; w < std::min<std::size_t>(kParallel, todo.size()); ++w)
    workers.emplace_back([&] {
      Dav own(settings);
      for (std::size_t k; (k = next++) < todo.size();)
        todo[k].reply = own.get(todo[k].url, todo[k].old);
      down += own.bytes_down();
    });
  for (std::thread& t : workers) t.join();
  for (Fetch& f : todo) {
    ++look.requests;
    Fault fault = fault_of("GET", f.reply);
    if (fault != Fault::kNone) {
      look.warning = message(_("%s could not be read (%s); the report has it as it was at the "
                               "last look"),
                             platform::printable(f.url).c_str(), describe(fault, f.reply).c_str());
      if (!f.old.empty()) etags[f.local] = f.old;
      continue;
    }
    if (f.reply.status == 304) {
      // Unchanged under a new tag (weak while just written, strong later):
      // the listing's is the one to compare the next listing with.
      etags[f.local] = f.listed.empty() ? f.old : f.listed;
      continue;
    }
    const std::string path = cache + "/" + f.local;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!write_whole(path, f.reply.body, false)) {
      look.warning =
          message(_("cannot keep a copy of %s in %s"), platform::printable(f.url).c_str(),
                  platform::printable(cache).c_str());
      continue;
    }
    ++look.fetched;
    // The listing's ETag is the one the next listing is compared with (a
    // server may give a file just written a weak one in its answer).
    etags[f.local] = f.listed.empty() ? f.reply.etag : f.listed;
  }
  // A file gone from the server is gone from the class.
  for (const std::string& path : records_under(cache)) {
    std::string local = fs::relative(path, cache, ec).string();
    if (!now.count(local)) fs::remove(path, ec);
  }
  std::ostringstream out;
  for (const auto& [local, etag] : etags) out << local << '\t' << etag << '\n';
  write_whole(index, out.str());
  look.bytes_down = down;
  kept_files();
  return true;
}

}  // namespace share
