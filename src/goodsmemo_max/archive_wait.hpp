// The saved archive on disk: waiting for it to appear, finding it by name
// or as the newest archive since the download began, and waiting until it
// is whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "goodsmemo/env.hpp"

namespace kx::goodsmemo_max {

using kx::goodsmemo::Env;
using kx::goodsmemo::Text;

// True as soon as `path` is a regular file (written at or after `since`
// when given); false at the deadline.
bool wait_path_exists(const std::string& path, double timeout, std::optional<double> since = std::nullopt);

// True once `path` holds a non-zero size unchanged for `stable_seconds` and
// ends with the zip directory record; false at the deadline.
bool wait_zip_download_complete(const Env& env, const std::string& path, double timeout, double stable_seconds);

// The archive `file_name` (its bare name: what follows its folders, drive
// or root) in the extra folders and the user's common ones, written at or
// after `since`; else the newest archive there since then.
std::optional<std::string> find_zip_by_name_in_common_dirs(const Env& env, const Text& file_name, double since,
                                                           const std::optional<std::vector<std::string>>& extra_dirs);

}  // namespace kx::goodsmemo_max
