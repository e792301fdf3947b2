#include "photostage/media_file.hpp"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/checked_file.hpp"
#include "common/file_names.hpp"
#include "common/pysem/text.hpp"

namespace kx::photostage {

namespace {

constexpr int kMaxNameTries = 10000;

// stem + ext, stem_1 + ext, ...; a name too long for the disk (a source
// of a long extension) loses the end of its stem.
fs::path candidate(const fs::path& folder, const std::string& stem, const std::string& ext, int n) {
  const kx::files::NameParts parts{kx::py::from_utf8(stem), kx::py::from_utf8(ext)};
  const kx::py::Text mark = n == 0 ? kx::py::Text() : kx::py::Text(1, U'_') + kx::py::from_int(n);
  return folder / kx::py::to_utf8(kx::files::numbered_name(parts, mark));
}

// The whole of `source`; nullopt when it cannot be read to its end.
std::optional<std::string> read_whole(const fs::path& source) {
  std::error_code ec;
  const auto size = fs::file_size(source, ec);
  if (ec) return std::nullopt;
  std::ifstream in(source, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() != size) return std::nullopt;
  return bytes;
}

}  // namespace

std::string media_stem(double epoch_seconds) {
  std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%Y%m%d%H%M%S", &local);
  return std::string("kestrix_media_") + buffer;
}

MediaSave copy_as_media(const fs::path& source, const fs::path& folder, const std::string& stem) {
  const std::optional<std::string> bytes = read_whole(source);
  if (!bytes) return {};
  return write_as_media(*bytes, source.extension().string(), folder, stem);
}

MediaSave write_as_media(const std::string& bytes, const std::string& ext, const fs::path& folder,
                         const std::string& stem) {
  MediaSave save;
  if (folder.empty() || kx::files::holds_nul(folder.native())) {  // names no folder (not the working one)
    save.write_error = "no folder to save " + stem + ext + " into: " + (folder.empty() ? "empty" : "embedded null byte");
    return save;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int n = 0; n < kMaxNameTries; ++n) {
    fs::path path = candidate(folder, stem, ext, n);
    if (fs::exists(fs::symlink_status(path, ec))) continue;
    const std::error_code failed = kx::files::write_new_file(path, bytes, &save.write_error);
    if (!failed) {
      save.path = std::move(path);
      save.write_error.clear();
      return save;
    }
    if (failed != std::errc::file_exists) return save;  // failed for another reason than the name
  }
  if (save.write_error.empty()) save.write_error = "no free name for " + stem + ext + " in " + folder.string();
  return save;
}

}  // namespace kx::photostage
