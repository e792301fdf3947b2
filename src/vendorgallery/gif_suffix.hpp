// Saved pictures that are GIFs under another suffix get the ".gif" one.
#pragma once

#include <filesystem>
#include <optional>

namespace kx::vendorgallery {

namespace fs = std::filesystem;

// Does the file begin with the GIF signature "GIF8"? Throws when it
// can't be read.
bool holds_gif(const fs::path& path);

// Needs `path` a ".gif" suffix (it holds a GIF and its suffix is another)?
bool wants_gif_suffix(const fs::path& path);

// The path with its extension replaced by ".gif" (appended without one),
// the stem cut where the name would be too long for the disk.
fs::path gif_path_of(const fs::path& path);

// Moves `path` to its ".gif" path, or to the first free "<stem>_N.gif"
// beside it: no existing file is ever replaced. The new path; throws
// filesystem_error when the move fails.
fs::path move_to_gif_name(const fs::path& path);

}  // namespace kx::vendorgallery
