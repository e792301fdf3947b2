// The note's content in page order, read once from the window's tree: its
// paragraphs, and the slots where a picture or a video stands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

struct PageItem {
  std::string kind;                // "text", "image" or "video"
  std::optional<py::Text> value;   // the paragraph; none for media slots
};
using PageOrder = std::vector<PageItem>;

// The controls after the first group (where the note starts) up to the
// footer, less page chrome, clock times and the author line; a video's
// "下载保存" button replaces the picture before it.
PageOrder collect_kept_controls_order(Hwnd hwnd, const std::function<bool(TextView)>& is_unwanted);

// Lists the controls the page order would keep, with their geometry, for
// diagnosis (through the general trace printer).
void debug_dump_all_controls(const Env& env, Hwnd hwnd, const std::function<bool(TextView)>& is_unwanted);

}  // namespace kx::goodsmemo
