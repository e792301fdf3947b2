// Album page helpers apart from the harvest: a snapshot of what the page
// shows, one page down with a check that it moved, and one picture saved
// through the client's image preview.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/uia.hpp"

namespace kx::vendorgallery {

using kx::platform::Hwnd;

// "name|top" of the last 50 Text and Image controls, concatenated; empty
// when the window can't be read.
kx::platform::Text get_page_state(Hwnd hwnd);

// Page Down by UI Automation keys, then a click and the Page Down key, then
// 15 Down arrows; true as soon as the snapshot changed.
bool send_page_down(Hwnd hwnd);

// The preview helpers and the image component, reached through the caller.
struct PreviewHooks {
  std::function<bool(double)> wait_preview_window;
  // The component's save (constructed, saved, closed): the path it gave, or
  // nullopt for a false result or a failure.
  std::function<std::optional<std::filesystem::path>(double)> save_with_component;
  std::function<std::optional<std::filesystem::path>()> copy_from_preview_window;  // nullopt on failure
  std::function<void()> close_preview_window;
};

// Opens `img_ctrl` in the preview and saves it; the saved file when it
// exists.
std::optional<std::filesystem::path> click_image_and_save(Hwnd hwnd_main, const kx::platform::uia::ControlPtr& img_ctrl,
                                                          const PreviewHooks& hooks);

}  // namespace kx::vendorgallery
