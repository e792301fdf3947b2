// The saved archive landing on disk: found under its expected name or as the
// newest fresh archive of the user's folders, and reported once its size
// has held still and it ends in a complete zip directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "goodsmemo/env.hpp"
#include "platform/platform.hpp"

namespace kx::goodsmemo {

using Hwnd = kx::platform::Hwnd;

struct FileStatus {
  long long size = 0;
  double mtime = 0.0;  // seconds since the epoch
};

// Status of a regular file; nullopt when it is missing, not a regular file
// or unreadable.
std::optional<FileStatus> regular_file_status(const std::string& path);
// Does the file end with a zip end-of-central-directory record (the last
// thing a zip writer puts down)?
bool ends_with_zip_directory(const std::string& path);

bool zip_mtime_ok(const std::string& path, double since);
std::optional<std::string> latest_zip_under(const std::string& base_dir, double since);
std::optional<std::string> find_fresh_zip_candidate(const std::optional<std::string>& saved_path,
                                                    const std::vector<std::string>& search_dirs, double since);

struct LandingRequest {
  std::optional<std::string> saved_path;
  Text current_dir;
  double save_begin_ts = 0.0;
  Hwnd miniapp_hwnd = 0;
  std::optional<double> timeout;  // nullopt or 0: the setting
};
std::optional<std::string> wait_saved_zip_ready(const Env& env, const LandingRequest& request);

bool wait_zip_download_complete(const Env& env, const std::string& path, std::optional<double> timeout,
                                std::optional<double> stable_seconds, std::optional<double> since,
                                Hwnd miniapp_hwnd);
bool wait_zip_file_ready(const Env& env, const std::string& path, std::optional<double> timeout,
                         std::optional<double> since, Hwnd miniapp_hwnd);

}  // namespace kx::goodsmemo
