// Names beside an existing file that replace nothing: "<stem>_N<ext>".
#pragma once

#include <filesystem>

namespace kx::vendorgallery {

namespace fs = std::filesystem;

// Tries of numbered names before giving up.
inline constexpr int kMaxNameTries = 10000;

// `path` itself for n == 0, else "<stem>_<n><ext>" in its folder: the
// extension from the last dot (trailing dots and spaces kept after it), or,
// for a device name ("nul.tar.gz"), from the first; the stem is cut where
// the name would be too long for the disk.
fs::path numbered_sibling(const fs::path& path, int n);

// Is there anything at `path` (a dangling link included)?
bool path_taken(const fs::path& path);

// Can a file be saved under `path` without replacing anything: nothing is
// there and its name names no device that Windows reserves?
bool name_free(const fs::path& path);

// The first of `path`, "<stem>_1<ext>", "<stem>_2<ext>" ... that is free
// (`name_free`), starting at number `first`; an empty path when none is.
fs::path first_free_sibling(const fs::path& path, int first = 0);

}  // namespace kx::vendorgallery
