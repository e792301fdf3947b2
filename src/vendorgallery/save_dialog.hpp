// The "Save Image" / "Save Video" dialog the album opens for each file.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace kx::vendorgallery {

// Waits up to `timeout` s for a visible dialog, reads its folder (the
// address bar, display names resolved) and proposed name (Ctrl+C), presses
// Save and returns the full path; nullopt without a dialog or a name.
std::optional<kx::platform::Text> handle_save_image_dialog(double timeout);

// The same, with the clipboard's sequence number right after the name was
// copied (before Save lets the album touch the clipboard again); 0 when no
// dialog was handled.
struct DialogSave {
  std::optional<kx::platform::Text> path;
  std::int64_t clipboard_sequence = 0;
};
DialogSave save_through_dialog(double timeout);

}  // namespace kx::vendorgallery
