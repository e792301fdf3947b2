/*
 * Polls the disk until a download has landed and, when its path is not known for sure, looks for
 * it. The existence wait and the by-name search share one freshness test, so with `since` given an
 * archive left from an earlier run is not taken for the new one. A path from either may belong to
 * a file still being written, so it has to go through the completeness wait before the archive is
 * opened. Inside the two waits a file error counts as "not yet" and polling goes on to the
 * deadline.
 */
#include "goodsmemo_max/archive_wait.hpp"

#include <algorithm>
#include <filesystem>

#include "common/file_names.hpp"
#include "goodsmemo/landing.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo_max/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo_max {

namespace fs = std::filesystem;
namespace gm = kx::goodsmemo;
namespace t = timings;
using kx::platform::now;
using kx::platform::pause;

namespace {

// A regular file, written at or after `since` when given.
bool fresh_file(const std::string& path, std::optional<double> since) {
  try {
    const auto status = gm::regular_file_status(path);
    return status && (!since || status->mtime >= *since);
  } catch (const std::exception&) {
    return false;
  }
}

// The caller's folders come first, so they win a name match and a tie on time. Duplicates are
// dropped by exact spelling.
std::vector<std::string> search_folders(const std::optional<std::vector<std::string>>& extra_dirs) {
  std::vector<std::string> dirs;
  auto add = [&](const std::string& d) {
    if (!d.empty() && std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  };
  if (extra_dirs) {
    for (const auto& d : *extra_dirs) add(d);
  }
  for (const auto& d : gm::common_download_dirs()) add(d);
  return dirs;
}

}  // namespace

bool wait_path_exists(const std::string& path, double timeout, std::optional<double> since) {
  const kx::platform::Deadline deadline(timeout);
  while (!deadline.expired()) {
    if (fresh_file(path, since)) return true;
    pause(t::kExistsPoll);
  }
  return false;
}

bool wait_zip_download_complete(const Env& env, const std::string& path, double timeout, double stable_seconds) {
  const kx::platform::Deadline deadline(timeout);
  // No real size equals -1, so the first non-zero reading is only recorded. With a 0.5 s poll and
  // 3 s of stability, the size is recorded at 0.0, the clock starts at 0.5, and success comes at
  // about 3.5 at the earliest.
  long long last_size = -1;
  double stable_since = 0;  // when the size last stopped changing
  bool stable = false;
  while (!deadline.expired()) {
    try {
      const auto status = gm::regular_file_status(path);
      const long long size = status ? status->size : 0;
      if (size > 0 && size == last_size) {
        if (!stable) {
          stable_since = now();
          // A stalled download can hold its size for long, so the directory that a zip carries at
          // its end must be there too. Until it is, polling goes on without restarting the clock.
          stable = true;
        } else if (now() - stable_since >= stable_seconds && gm::ends_with_zip_directory(path)) {
          env.log.d("Zip文件大小已稳定，视为下载完成: " + path + ", size=" + std::to_string(size));
          return true;
        }
      } else if (size > 0) {
        // Growth restarts the stability count. A size of 0, from a missing or empty file, changes
        // neither variable.
        last_size = size;
        stable = false;
      }
    } catch (const std::exception&) {
    }
    pause(t::kCompletePoll);
  }
  env.log.d("等待Zip下载完成超时: " + path);
  return false;
}

std::optional<std::string> find_zip_by_name_in_common_dirs(const Env& env, const Text& file_name, double since,
                                                           const std::optional<std::vector<std::string>>& extra_dirs) {
  const auto dirs = search_folders(extra_dirs);
  // Only the name counts: folders, a drive or a root in it would look
  // outside the folders searched.
  const Text bare = kx::files::bare_file_name(file_name);
  if (!bare.empty()) {
    const std::string name = kx::py::to_utf8(bare);
    // The first folder holding a fresh file of that name wins, even if a later folder has a newer
    // one.
    for (const auto& dir : dirs) {
      try {
        const std::string candidate = (fs::path(dir) / name).string();
        if (fresh_file(candidate, since)) {
          env.log.d("按文件名定位到 zip: " + candidate);
          return candidate;
        }
      } catch (const std::exception&) {
      }
    }
  }
  std::optional<std::string> best;
  double best_time = -1.0;
  for (const auto& dir : dirs) {
    const auto p = gm::latest_zip_under(dir, since);
    if (!p) continue;
    const auto status = gm::regular_file_status(*p);
    if (!status) continue;
    // Strictly newer, so on equal times the earlier folder's archive stays.
    if (status->mtime > best_time) {
      best = p;
      best_time = status->mtime;
    }
  }
  if (best) env.log.d("按最新 mtime 定位到 zip: " + *best);
  return best;
}

}  // namespace kx::goodsmemo_max
