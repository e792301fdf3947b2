#include "chatlens/quotes/cut_quotes.hpp"

#include <algorithm>

#include "chatlens/core/page_look.hpp"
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

// The bubble's part beyond the item's lines, in the item's columns: from
// the item's near side to the view's edge.
IRect beyond_lines(IRect local, CutEdge edge, int img_h) {
  if (edge == CutEdge::kTop) return {local.x1, 0, local.x2, std::clamp(local.y1, 0, img_h)};
  return {local.x1, std::clamp(local.y2, 0, img_h), local.x2, img_h};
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
  // A cut quote's lines may read as a notice (its panel centred in the view).
  if ((it.kind != U"message" && it.kind != U"system") || is_file_message_name(stripped_name(it))) return false;
  const IRect local = item_local_rect(it, origin);
  const CutBubble cut = bubble_cut_by_view_edge(image, local, it.side == U"right");
  if (cut.edge == CutEdge::kNone) return false;
  return it.extras.get_flag("quote_bar") ||
         shows_quote_panel(image, local, beyond_lines(local, cut.edge, image.rows), cut.fill);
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
