#include "vendorgallery/gif_suffix.hpp"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "common/file_names.hpp"
#include "common/pysem/text.hpp"
#include "vendorgallery/free_name.hpp"

namespace kx::vendorgallery {

namespace {

std::string lower_utf8(const std::string& s) { return kx::py::to_utf8(kx::py::lower(kx::py::from_utf8(s))); }

// Moves without replacing: a hard link that fails when the target exists,
// then the old name removed.
bool move_no_replace(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw fs::filesystem_error("move", from, to, std::error_code(errno, std::generic_category()));
  }
  std::error_code ec;
  fs::remove(from, ec);
  if (ec) throw fs::filesystem_error("move", from, to, ec);
  return true;
}

}  // namespace

bool holds_gif(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fs::filesystem_error("open", path, std::make_error_code(std::errc::io_error));
  char head[6] = {};
  in.read(head, sizeof(head));
  return in.gcount() >= 4 && std::string(head, 4) == "GIF8";
}

bool wants_gif_suffix(const fs::path& path) {
  const std::string text = lower_utf8(path.string());
  return !(text.size() >= 4 && text.compare(text.size() - 4, 4, ".gif") == 0) && holds_gif(path);
}

fs::path gif_path_of(const fs::path& path) {
  // The stem runs to the last dot of the name (a leading dot does not
  // count); it is cut where the name would be too long for the disk.
  const kx::files::NameParts parts{kx::py::from_utf8(path.stem().string()), kx::py::Text(U".gif")};
  return path.parent_path() / kx::py::to_utf8(kx::files::numbered_name(parts, kx::py::TextView()));
}

fs::path move_to_gif_name(const fs::path& path) {
  const fs::path target = gif_path_of(path);
  for (int n = 0; n < kMaxNameTries; ++n) {
    fs::path candidate = numbered_sibling(target, n);
    if (move_no_replace(path, candidate)) return candidate;
  }
  throw fs::filesystem_error("move", path, target, std::make_error_code(std::errc::file_exists));
}

}  // namespace kx::vendorgallery
