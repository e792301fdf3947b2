#include "vendorgallery/free_name.hpp"

#include <string>
#include <system_error>

namespace kx::vendorgallery {

fs::path numbered_sibling(const fs::path& path, int n) {
  if (n == 0) return path;
  return path.parent_path() / (path.stem().string() + "_" + std::to_string(n) + path.extension().string());
}

bool path_taken(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;  // unreadable counts as taken
  return status.type() != fs::file_type::not_found;
}

fs::path first_free_sibling(const fs::path& path, int first) {
  for (int n = first; n < kMaxNameTries; ++n) {
    fs::path candidate = numbered_sibling(path, n);
    if (!path_taken(candidate)) return candidate;
  }
  return {};
}

}  // namespace kx::vendorgallery
