// The user's folders as the shell's Save dialogs show them: the home
// folder, and the address-bar display names ("桌面", "Downloads", ...) read
// back as real folders.
#pragma once

#include <string>

#include "common/pysem/text.hpp"

namespace kx::deskops {

using Text = kx::py::Text;

// The user's home folder joined with `parts` (os.path.expanduser("~")).
Text user_dir(std::initializer_list<const char*> parts = {});

// An address-bar text as a folder: an existing absolute path as it is, a
// display name (or a display name followed by a sub-path) as the folder it
// stands for, anything else the user's Desktop.
Text resolve_display_name_to_path(const Text& raw_dir);

}  // namespace kx::deskops
