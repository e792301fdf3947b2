/*
 * Looks for an unused file name by testing numbered variants on disk one after another. Nothing is
 * created or reserved, so an answer holds only for the moment of the check.
 */
#include "vendorgallery/free_name.hpp"

#include <string>
#include <system_error>

#include "common/file_names.hpp"

namespace kx::vendorgallery {

namespace {

kx::py::Text name_of(const fs::path& path) { return kx::py::from_utf8(path.filename().string()); }

// "_<n>", what goes between a free name's stem and its extension.
kx::py::Text number_mark(int n) {
  kx::py::Text mark(1, U'_');
  mark += kx::py::from_int(n);
  return mark;
}

}  // namespace

fs::path numbered_sibling(const fs::path& path, int n) {
  if (n == 0) return path;
  const kx::files::NameParts parts = kx::files::numbering_parts(name_of(path));
  return path.parent_path() / kx::py::to_utf8(kx::files::numbered_name(parts, number_mark(n)));
}

bool path_taken(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself; following it would make a dangling link seem absent.
  const auto status = fs::symlink_status(path, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;  // unreadable counts as taken
  return status.type() != fs::file_type::not_found;
}

bool name_free(const fs::path& path) {
  return !kx::files::is_reserved_device_name(name_of(path)) && !path_taken(path);
}

fs::path first_free_sibling(const fs::path& path, int first) {
  // The limit bounds the number, not the count of tries: from 0 the last name tested carries 9999,
  // and a `first` of 10000 tests nothing.
  for (int n = first; n < kMaxNameTries; ++n) {
    fs::path candidate = numbered_sibling(path, n);
    if (name_free(candidate)) return candidate;
  }
  return {};
}

}  // namespace kx::vendorgallery
