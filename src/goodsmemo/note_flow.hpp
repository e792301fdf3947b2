// The product-note download flow: the entry, the download-all path and the
// size-limit notice, the selective batch download, and the note page scroll.
#pragma once

#include <filesystem>
#include <vector>

#include "goodsmemo/archive.hpp"
#include "goodsmemo/page_order.hpp"
#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

// The result record's three lists, each in page order.
struct MiniappRecord {
  std::vector<py::Text> texts;
  std::vector<fs::path> images;
  // A text or a path, as they stand on the page.
  struct Element {
    bool is_path = false;
    py::Text text;
    fs::path path;
  };
  std::vector<Element> content;
};

MiniappRecord process_goodsmemo_miniapp(const Env& env, const PageFilters& filters);
// The page order's slots filled with the pictures and videos in turn.
MiniappRecord build_record(const PageOrder& order, const std::vector<fs::path>& pictures,
                           const std::vector<fs::path>& videos);

std::vector<fs::path> download_media_files(const Env& env, Hwnd hwnd);
std::vector<fs::path> download_selective_media_batches(const Env& env, Hwnd hwnd);

void scroll_to_bottom(const Env& env, Hwnd hwnd, int max_rounds);

}  // namespace kx::goodsmemo
