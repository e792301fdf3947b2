// The client's image preview window ("ImagePreviewWnd"): waiting for it,
// copying its picture to a file through the clipboard, and closing it.
#pragma once

#include <filesystem>
#include <optional>

#include "deskops/debug_log.hpp"
#include "platform/platform.hpp"

namespace kx::photostage {

namespace fs = std::filesystem;
using kx::deskops::DebugLog;
using kx::platform::Hwnd;
using kx::platform::Text;

// The first visible top-level "ImagePreviewWnd" window, or 0.
Hwnd find_preview_hwnd();

// FindWindow by the class (any title), else find_preview_hwnd(); a failing
// search counts as not found.
Hwnd locate_preview();

// Waits up to `timeout` s for the preview window; restores it and brings it
// to the front. Whether it appeared.
bool wait_preview_window(double timeout, const DebugLog& log);

// Ctrl+C: Control down, C down, a short hold, C up, Control up; errors
// ignored.
void send_ctrl_c();

// Waits up to `timeout` s for the clipboard to offer a file list, a path
// of an existing file, or image data, and saves it into `folder`.
std::optional<fs::path> wait_clipboard_save(const fs::path& folder, double timeout, const Text& label,
                                            const DebugLog& log);

// Up to three Ctrl+C tries on the preview window, then closes it; the saved
// file or nullopt.
std::optional<fs::path> copy_from_preview_window(const fs::path& folder, const DebugLog& log);

// Closes the preview window if one is open: its close button, else
// WM_CLOSE, else Alt+F4 while it is in front. Never throws.
void close_preview_window(const DebugLog& log) noexcept;

}  // namespace kx::photostage
