// The post's download text "下载" and the number of files it will save,
// read from the album's current/total counter next to it.
#pragma once

#include <optional>
#include <vector>

#include "common/geom.hpp"
#include "platform/uia.hpp"

namespace kx::vendorgallery {

// One Text control of the page.
struct TextItem {
  int top = 0;
  kx::py::Text name;  // stripped
  kx::platform::uia::ControlPtr control;
  kx::IRect rect;
};

struct DownloadChoice {
  kx::platform::uia::ControlPtr control;
  kx::IRect rect;
  long long total_count = 1;
};

// The page's Text controls sorted by top (stable), each control logged.
std::vector<TextItem> read_text_items(const std::vector<kx::platform::uia::ControlPtr>& controls);

// The download control and its expected count; nullopt without any "下载".
std::optional<DownloadChoice> choose_download(const std::vector<TextItem>& items);

}  // namespace kx::vendorgallery
