/*
 * Turns the page's controls into text items ordered from top to bottom, then picks the download to
 * click and the number of files to expect. The choice relies on that order, since "the next item"
 * means the next one down the page. A counter beside a download settles both answers; without one,
 * a single or the lowest download is taken with a count of 1.
 */
#include "vendorgallery/download_choice.hpp"

#include <algorithm>
#include <cstdlib>

#include "vendorgallery/counter.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace lim = limits;

namespace {

const Text kDownload = T("下载");

Text rect_text(const kx::IRect& r) {
  return cat({T("("), num(static_cast<long long>(r.x1)), T(", "), num(static_cast<long long>(r.y1)), T(", "),
              num(static_cast<long long>(r.x2)), T(", "), num(static_cast<long long>(r.y2)), T(")")});
}

DownloadChoice choice(const TextItem& d, long long total) { return {d.control, d.rect, total}; }

// Is the item right after the download a counter on its row (< 50 px)?
std::optional<long long> adjacent_counter(const std::vector<TextItem>& items, size_t d) {
  if (d + 1 >= items.size()) return std::nullopt;
  const auto& n = items[d + 1];
  // With a download at top 500, a "1/9" as next item at 549 gives 9. At 550 this test fails, but
  // same_row_counter still allows a difference of exactly 50. Left and right are not compared
  // here.
  if (std::abs(n.top - items[d].top) >= lim::kCounterRowSpan) return std::nullopt;
  return parse_vendor_gallery_counter(n.name);
}

// The first counter on the download's row (<= 50 px) not far left of it.
std::optional<std::pair<size_t, long long>> same_row_counter(const std::vector<TextItem>& items, size_t d) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i == d) continue;
    const auto& item = items[i];
    if (std::abs(item.top - items[d].top) > lim::kCounterRowSpan) continue;
    auto total = parse_vendor_gallery_counter(item.name);
    if (!total) continue;
    // Left edges are compared: a counter may start up to the slack left of the download, and any
    // distance to its right.
    if (item.rect.x1 < items[d].rect.x1 - lim::kCounterLeftSlack) continue;
    return std::pair{i, *total};
  }
  return std::nullopt;
}

}  // namespace

std::vector<TextItem> read_text_items(const std::vector<kp::uia::ControlPtr>& controls) {
  std::vector<TextItem> items;
  for (const auto& control : controls) {
    try {
      // Each property query can fail when the control has left the page; such a control is skipped
      // and the rest are still read.
      const kx::IRect rect = control->BoundingRectangle();
      const int type = control->ControlType();
      const Text name = kx::py::strip(control->Name().value_or(Text()));
      log()(cat({T("[DEBUG-CTRL] Type="), num(static_cast<long long>(type)), T(" Name='"), name, T("' Top="),
                 num(static_cast<long long>(rect.y1)), T(" Rect="), rect_text(rect)}));
      // Texts with an empty name stay in the list, so one can stand between a download and its
      // counter; the adjacent test then misses and the row search takes over.
      if (type == kp::uia::TextControl) items.push_back({rect.y1, name, control, rect});
    } catch (const std::exception&) {
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const TextItem& a, const TextItem& b) { return a.top < b.top; });
  return items;
}

std::optional<DownloadChoice> choose_download(const std::vector<TextItem>& items) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == kDownload) candidates.push_back(i);
  }
  // Both tests run on one download before the next is tried, so an upper download with a counter
  // elsewhere on its row wins over a lower one with an adjacent counter.
  for (size_t d : candidates) {
    const auto& item = items[d];
    if (auto total = adjacent_counter(items, d)) {
      log()(cat({T("[VendorGallery] 找到'下载'(Top="), num(static_cast<long long>(item.top)), T(") 及相邻计数器: "),
                 items[d + 1].name, T(", 总张数="), num(*total)}));
      return choice(item, *total);
    }
    if (auto row = same_row_counter(items, d)) {
      log()(cat({T("[VendorGallery] 找到'下载'(Top="), num(static_cast<long long>(item.top)), T(") 与同排计数器: "),
                 items[row->first].name, T(", 总张数="), num(row->second)}));
      return choice(item, row->second);
    }
  }
  if (candidates.size() == 1) {
    const auto& item = items[candidates.front()];
    log()(cat({T("[VendorGallery] 无 1/N 计数器，使用唯一「下载」按钮(Top="), num(static_cast<long long>(item.top)),
               T(")，按单条处理")}));
    return choice(item, 1);
  }
  if (!candidates.empty()) {
    size_t lowest = candidates.front();
    for (size_t d : candidates) {
      // The strict comparison keeps the first of equals: tops 200, 640, 640 select the second
      // download.
      if (items[d].top > items[lowest].top) lowest = d;
    }
    log()(cat({T("[VendorGallery] 多条「下载」且无计数器，兜底点击最靠下项(Top="),
               num(static_cast<long long>(items[lowest].top)), T(")，按单条处理")}));
    return choice(items[lowest], 1);
  }
  return std::nullopt;
}

}  // namespace kx::vendorgallery
