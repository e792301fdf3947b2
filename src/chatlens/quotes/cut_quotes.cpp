#include "chatlens/quotes/cut_quotes.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <array>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

// A quote panel shows in the cut part of a bubble as a run of rows at least
// this many glyph heights tall that show little of the bubble's fill in the
// item's columns: less than this share (a line of text, cut or whole,
// leaves more of the fill between its strokes).
constexpr double kPanelRunGlyphs = 0.5;
constexpr double kPanelRowFillShare = 0.25;
// A bubble's anti-aliased rim is this wide (px at 100 %); its fill shows
// inside it.
constexpr double kBubbleRimAt100 = 2.0;

// The bubble's part beyond the item's lines, in the item's columns: from
// the item's near side to the view's edge.
IRect beyond_lines(IRect local, CutEdge edge, int img_h) {
  if (edge == CutEdge::kTop) return {local.x1, 0, local.x2, std::clamp(local.y1, 0, img_h)};
  return {local.x1, std::clamp(local.y2, 0, img_h), local.x2, img_h};
}

// The row's colour over the columns [x1, x2): the median of each channel.
cv::Vec3b row_median(const cv::Mat& bgr, int y, int x1, int x2) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  cv::Vec3b out;
  std::vector<std::uint8_t> values(static_cast<std::size_t>(x2 - x1));
  for (int c = 0; c < 3; ++c) {
    for (int x = x1; x < x2; ++x) values[static_cast<std::size_t>(x - x1)] = row[x][c];
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    out[c] = values[values.size() / 2];
  }
  return out;
}

// The per-channel median of `pixels` (not empty).
cv::Vec3b median_colour(std::vector<cv::Vec3b> pixels) {
  cv::Vec3b out;
  for (int c = 0; c < 3; ++c) {
    const auto mid = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), mid, pixels.end(), [c](const cv::Vec3b& l, const cv::Vec3b& r) { return l[c] < r[c]; });
    out[c] = (*mid)[c];
  }
  return out;
}

// The bubble's fill beside the item's lines: on the row through their
// middle, the pixels just inside the bubble's left edge (where a walk left
// from the lines meets the chat background), past its anti-aliased rim;
// for an item as wide as its bubble, the colour of the item's own rows.
BgrF fill_beside_lines(const cv::Mat& bgr, IRect local, const PageLook& look) {
  const BackgroundPixels on_background(look);
  const int y1 = std::max(0, local.y1), y2 = std::min(bgr.rows, local.y2);
  const int x1 = std::max(0, local.x1), x2 = std::min(bgr.cols, local.x2);
  const int rim = std::max(1, static_cast<int>(std::lround(look.px(kBubbleRimAt100))));
  const int y = (y1 + y2) / 2;
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  int edge = x1;
  while (edge > 0 && !on_background(row[edge - 1])) --edge;
  std::vector<cv::Vec3b> inside(row + std::min(x1, edge + rim), row + std::min(x1, edge + 2 * rim));
  if (edge == 0 || inside.empty())
    for (int r = y1; r < y2; ++r) inside.push_back(row_median(bgr, r, x1, x2));
  const cv::Vec3b f = median_colour(std::move(inside));
  return BgrF{float(f[0]), float(f[1]), float(f[2])};
}

// The share of the row's pixels in [x1, x2) that show `fill`.
double fill_share(const cv::Mat& bgr, int y, int x1, int x2, const BgrF& fill, const PageLook& look) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  int count = 0;
  for (int x = x1; x < x2; ++x) count += look.same_colour(row[x][0], row[x][1], row[x][2], fill) ? 1 : 0;
  return static_cast<double>(count) / (x2 - x1);
}

// Does the bubble's part that shows from the item's far side to the view's
// edge hold a quote panel: a run of rows, as tall as kPanelRunGlyphs glyphs,
// that show little of the bubble's fill in the item's columns?
bool shows_quote_panel(const cv::Mat& bgr, IRect local, IRect shown, const BgrF& fill) {
  const int x1 = std::max(0, local.x1), x2 = std::min(bgr.cols, local.x2);
  const PageLook& look = page_look();
  const int needed = std::max(1, static_cast<int>(kPanelRunGlyphs * look.glyph_unit()));
  int run = 0;
  for (int y = std::max(0, shown.y1); y < std::min(bgr.rows, shown.y2); ++y) {
    run = fill_share(bgr, y, x1, x2, fill, look) < kPanelRowFillShare ? run + 1 : 0;
    if (run >= needed) return true;
  }
  return false;
}

bool is_cut_quote(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  if (it.kind != U"message" || is_file_message_name(stripped_name(it))) return false;
  const IRect local = item_local_rect(it, origin);
  if (std::max(0, local.x1) >= std::min(image.cols, local.x2) || std::max(0, local.y1) >= std::min(image.rows, local.y2))
    return false;
  const PageLook look = look_for(image);
  BgrF fill = fill_beside_lines(image, local, look);
  // Beside a quote's author line the walk may stop at a panel of the
  // background's colour: the look's fill of the item's side then stands in.
  const std::optional<BgrF>& side_fill = it.side == U"right" ? look.own_fill : look.received_fill;
  if (colour_gap(fill, look.background) <= look.colour_tolerance() && side_fill) fill = *side_fill;
  const CutEdge edge = bubble_run_into_view_edge(image, local, fill);
  if (edge == CutEdge::kNone) return false;
  return it.extras.get_flag("quote_bar") || shows_quote_panel(image, local, beyond_lines(local, edge, image.rows), fill);
}

}  // namespace

Items prune_quote_bubbles_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin) {
  if (image.empty()) return items;
  Items out;
  for (const PseudoItem& it : items)
    if (!is_cut_quote(it, image, origin)) out.push_back(it);
  return out;
}

}  // namespace kx::chatlens
