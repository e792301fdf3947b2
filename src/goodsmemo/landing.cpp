/*
 * Polls the disk until a downloaded zip archive has appeared and is finished, or a deadline
 * passes. wait_saved_zip_ready picks its candidate anew on each round through
 * find_fresh_zip_candidate, while wait_zip_download_complete follows the one path it was given.
 * Both hand the size they read to a SizeWatch and, once that reports it settled, ask
 * ends_with_zip_directory about the tail. The two tests belong together: a stalled transfer also
 * holds its size, and only the closing record shows that the writer reached the end.
 */
#include "goodsmemo/landing.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/file_names.hpp"
#include "common/pysem/format.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/timings.hpp"
#include "goodsmemo/window_search.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace fs = std::filesystem;
namespace py = kx::py;
using kx::platform::now;
using kx::platform::pause;

namespace {

constexpr std::size_t kEocdSize = 22;            // the record without its comment
// The comment length is a 16-bit field, so the record starts at most 22 + 65535 = 65557 bytes
// before the end of the file.
constexpr std::size_t kMaxZipComment = 0xFFFF;
constexpr char kEocdSignature[] = "PK\x05\x06";

// Does not check what kind of entry it finds: a folder gets a status too. Callers that need a file
// go through regular_file_status.
std::optional<FileStatus> any_status(const std::string& path) {
  // c_str() would end at the NUL, and stat would then answer for a different, shorter path.
  if (kx::files::holds_nul(path)) return std::nullopt;  // names no file
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStatus s;
  s.size = static_cast<long long>(st.st_size);
  s.mtime = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
  return s;
}

std::string last_component(const std::string& path) { return fs::path(path).filename().string(); }

// Serves the progress lines alone. A failing query counts as closed, so it cannot break off the
// wait.
bool window_alive(Hwnd hwnd) {
  try {
    return kx::platform::current().IsWindow(hwnd);
  } catch (const std::exception&) {
    return false;
  }
}

// Watches one candidate's size; `settled` once it held still long enough.
struct SizeWatch {
  // No file has size -1, so the first reading after a reset counts as a change.
  long long last_size = -1;
  bool holding = false;       // the size was seen again
  double stable_since = 0.0;  // when it was first seen again

  void reset() {
    last_size = -1;
    holding = false;
  }
  // Needs at least three readings: one to record the size, one to start the clock, one to measure.
  // With stable_seconds 2 and size 500 read at 0, 1 and 3 s, the answers are false, false, true (3
  // - 1 >= 2). Any change of size starts over.
  bool settled(long long size, double at, double stable_seconds) {
    if (size != last_size) {
      last_size = size;
      holding = false;
      return false;
    }
    if (!holding) {
      holding = true;
      stable_since = at;
      return false;
    }
    return at - stable_since >= stable_seconds;
  }
};

// The order matters: the user's current folder comes first, and find_fresh_zip_candidate prefers
// earlier folders. Duplicates are dropped by exact text, so two spellings of one folder both stay.
std::vector<std::string> search_folders(const Env& env, const Text& current_dir) {
  std::vector<std::string> dirs;
  auto add = [&](const std::string& d) {
    if (!d.empty() && std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  };
  if (!current_dir.empty()) add(resolve_display_name_to_path(env, current_dir));
  for (const auto& d : common_download_dirs()) add(d);
  return dirs;
}

std::string folder_names_text(const std::vector<std::string>& dirs) {
  std::vector<Text> names;
  for (const auto& d : dirs) names.push_back(py::from_utf8(last_component(d)));
  return py::repr_str_list(names);
}

}  // namespace

std::optional<FileStatus> regular_file_status(const std::string& path) {
  if (kx::files::holds_nul(path)) return std::nullopt;  // names no file
  // With an error code the check answers false instead of throwing when the path is missing or
  // unreadable.
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(path), ec)) return std::nullopt;
  return any_status(path);
}

bool ends_with_zip_directory(const std::string& path) {
  // Opening at the end makes tellg return the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const auto size = static_cast<std::size_t>(in.tellg());
  if (size < kEocdSize) return false;
  // Reads no more than the stretch where the record can start, so a large archive costs one short
  // read per check.
  const std::size_t tail = std::min(size, kEocdSize + kMaxZipComment);
  std::string buffer(tail, '\0');
  in.seekg(static_cast<std::streamoff>(size - tail));
  if (!in.read(buffer.data(), static_cast<std::streamsize>(tail))) return false;
  // Walks backwards from the last place a record fits. The decrement sits in the test because the
  // index is unsigned: for a tail of 100 bytes the body sees 78 down to 0.
  for (std::size_t at = tail - kEocdSize + 1; at-- > 0;) {
    if (std::memcmp(buffer.data() + at, kEocdSignature, 4) != 0) continue;
    // The comment length is little-endian at offsets 20 and 21. Going through unsigned char keeps
    // bytes above 0x7F from being sign-extended.
    const auto comment = static_cast<std::size_t>(static_cast<unsigned char>(buffer[at + 20])) |
                         static_cast<std::size_t>(static_cast<unsigned char>(buffer[at + 21])) << 8;
    // The signature bytes may also turn up inside data or a comment, so the record must reach
    // exactly to the end: found at 100 with a 10-byte comment, it fits a tail of 100 + 22 + 10 =
    // 132.
    if (at + kEocdSize + comment == tail) return true;
  }
  return false;
}

// The tolerance moves the limit back: were it 2 s, a file stamped 998 would still pass for a since
// of 1000.
bool zip_mtime_ok(const std::string& path, double since) {
  const auto status = regular_file_status(path);
  return status && status->mtime >= since - timing::kZipFreshTolerance;
}

// Compares with the bare `since`; the caller has already taken off the tolerance. Looks at the
// folder itself, not its subfolders, and at names ending in lower-case ".zip".
std::optional<std::string> latest_zip_under(const std::string& base_dir, double since) {
  if (kx::files::holds_nul(base_dir)) return std::nullopt;  // names no folder
  try {
    std::vector<std::pair<std::string, double>> kept;
    std::error_code ec;
    // A folder that cannot be opened gives an empty walk through ec; an error while stepping
    // throws and ends in nullopt below.
    for (const auto& entry : fs::directory_iterator(fs::path(base_dir), ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".zip") != 0) continue;
      const auto status = any_status(entry.path().string());
      if (status && status->mtime >= since) kept.emplace_back(entry.path().string(), status->mtime);
    }
    if (kept.empty()) return std::nullopt;
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return kept.front().first;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Tries the expected path, then the same file name in each folder, and only then the newest fresh
// zip of all folders. That last step also runs when a path was expected but not found, so the
// result may bear another name. It says nothing about the file being complete.
std::optional<std::string> find_fresh_zip_candidate(const std::optional<std::string>& saved_path,
                                                    const std::vector<std::string>& search_dirs, double since) {
  if (saved_path) {
    if (zip_mtime_ok(*saved_path, since)) return saved_path;
    const std::string name = last_component(*saved_path);
    for (const auto& dir : search_dirs) {
      const std::string joined = (fs::path(dir) / name).string();
      if (zip_mtime_ok(joined, since)) return joined;
    }
  }
  const double floor = since - timing::kZipFreshTolerance;
  std::optional<std::string> best;
  double best_time = -1.0;
  for (const auto& dir : search_dirs) {
    const auto latest = latest_zip_under(dir, floor);
    // latest_zip_under accepts any entry with the suffix; this second check makes sure it is a
    // regular file.
    if (!latest || !zip_mtime_ok(*latest, since)) continue;
    const auto status = any_status(*latest);
    // The strict comparison lets the earlier folder win when two times are equal.
    if (status && status->mtime > best_time) {
      best = latest;
      best_time = status->mtime;
    }
  }
  return best;
}

std::optional<std::string> wait_saved_zip_ready(const Env& env, const LandingRequest& request) {
  const auto dirs = search_folders(env, request.current_dir);
  env.log.s("落盘等待 预期=" + request.saved_path.value_or("(扫描最新zip)") + " 目录=" + folder_names_text(dirs));
  // Here 0 stands for the setting, whereas wait_zip_download_complete takes a given 0 as it is.
  const double timeout =
      request.timeout && *request.timeout != 0.0 ? *request.timeout : env.settings.zip_timeout;
  const kx::platform::Deadline deadline(timeout);
  double last_log = 0.0;
  std::optional<std::string> last_candidate;
  SizeWatch watch;
  while (!deadline.expired()) {
    const double at = now();
    const auto candidate = find_fresh_zip_candidate(request.saved_path, dirs, request.save_begin_ts);
    if (candidate) {
      const auto status = any_status(*candidate);
      // The file may vanish between the search and this call; size 0 then skips the round, as it
      // does for a file still empty.
      const long long size = status ? status->size : 0;
      if (size > 0) {
        // Another candidate must earn its own holding time, even if its size happens to equal the
        // previous one's.
        if (candidate != last_candidate) {
          last_candidate = candidate;
          watch.reset();
          env.log.s("发现 zip: " + *candidate + " size=" + std::to_string(size));
        }
        // The tail is read only once the size has settled. If the record is not there yet, the
        // watch stays settled and the tail is read again on each poll.
        if (watch.settled(size, at, env.settings.zip_stable_seconds) && ends_with_zip_directory(*candidate)) {
          env.log.s("Zip 已就绪: " + *candidate + " size=" + std::to_string(size));
          return candidate;
        }
      }
    }
    // Handle 0 turns the progress lines off. A closed window is only reported; the wait goes on
    // until the deadline.
    if (request.miniapp_hwnd != 0 && at - last_log >= timing::kZipProgressEvery) {
      const bool alive = window_alive(request.miniapp_hwnd);
      const std::string zip_part = last_candidate ? " zip=" + last_component(*last_candidate) +
                                                        " size=" + std::to_string(watch.last_size)
                                                  : " zip=尚未发现";
      env.log.s("等待 zip 落盘中…" + zip_part + " miniapp=" + (alive ? "存活" : "已关闭") +
                " hwnd=" + (alive ? hex_handle(request.miniapp_hwnd) : "N/A"));
      last_log = at;
    }
    pause(timing::kZipPollPause);
  }
  env.log.s("等待 Zip 落盘超时或未找到文件");
  return std::nullopt;
}

bool wait_zip_download_complete(const Env& env, const std::string& path, std::optional<double> timeout,
                                std::optional<double> stable_seconds, std::optional<double> since,
                                Hwnd miniapp_hwnd) {
  const double limit = timeout.value_or(env.settings.zip_timeout);
  const double stable = stable_seconds.value_or(env.settings.zip_stable_seconds);
  const kx::platform::Deadline deadline(limit);
  double last_log = 0.0;
  SizeWatch watch;
  while (!deadline.expired()) {
    const double at = now();
    if (miniapp_hwnd != 0 && at - last_log >= timing::kZipProgressEvery) {
      const bool alive = window_alive(miniapp_hwnd);
      env.log.s(std::string("等待 zip 落盘中… miniapp=") + (alive ? "存活" : "已关闭(非脚本WM_CLOSE)") +
                " hwnd=" + (alive ? hex_handle(miniapp_hwnd) : "N/A"));
      last_log = at;
    }
    if (const auto status = regular_file_status(path)) {
      // A file this old is a leftover under the same name. The reset keeps its size from counting
      // towards the new download; without `since`, any age is accepted.
      if (since && status->mtime < *since - timing::kZipOldTolerance) {
        watch.reset();
      } else if (status->size > 0 && watch.settled(status->size, now(), stable) && ends_with_zip_directory(path)) {
        env.log.d("Zip文件大小已稳定，视为下载完成: " + path + ", size=" + std::to_string(status->size));
        return true;
      }
    }
    pause(timing::kZipPollPause);
  }
  env.log.d("等待Zip下载完成超时: " + path);
  return false;
}

bool wait_zip_file_ready(const Env& env, const std::string& path, std::optional<double> timeout,
                         std::optional<double> since, Hwnd miniapp_hwnd) {
  // No path can ever match, so this answers at once instead of waiting out the time-out.
  if (path.empty()) return false;
  return wait_zip_download_complete(env, path, timeout.value_or(env.settings.zip_timeout),
                                    env.settings.zip_stable_seconds, since, miniapp_hwnd);
}

}  // namespace kx::goodsmemo
