// One album post: the download text clicked, every save dialog answered,
// the post text taken from the clipboard, GIFs given their suffix, every
// album window closed.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/platform.hpp"

namespace kx::vendorgallery {

struct HarvestHooks {
  // The content-load wait of the product-note downloader (hwnd, timeout).
  std::function<bool(kx::platform::Hwnd, double)> wait_for_content_load;
};

struct Harvest {
  kx::platform::Text text;                   // the post text; empty when none
  std::vector<std::filesystem::path> files;  // in save order
};

Harvest process_vendorgallery_miniapp(const HarvestHooks& hooks);

}  // namespace kx::vendorgallery
