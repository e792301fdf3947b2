// Files saved from the clipboard: "kestrix_media_" + a time stamp of the
// platform clock + the extension, never over an existing file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kx::photostage {

namespace fs = std::filesystem;

// The stem for a moment: "kestrix_media_%Y%m%d%H%M%S" in local time.
std::string media_stem(double epoch_seconds);

// What a save gave: the file, or why writing it failed (a cut file is never
// left behind). Neither when there was nothing to save (a source that
// could not be read).
struct MediaSave {
  std::optional<fs::path> path;
  std::string write_error;

  bool settled() const { return path.has_value() || !write_error.empty(); }
};

// Copies `source` / writes `bytes` into `folder` under the first free name
// stem + ext, stem_1 + ext, stem_2 + ext, ... (made atomically: an existing
// file is never replaced). An empty `folder`, or one holding a NUL, saves nothing and says so.
MediaSave copy_as_media(const fs::path& source, const fs::path& folder, const std::string& stem);
MediaSave write_as_media(const std::string& bytes, const std::string& ext, const fs::path& folder,
                         const std::string& stem);

}  // namespace kx::photostage
