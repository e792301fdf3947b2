#include "chatlens/pixels/bubble_gaps.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/image_checks.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

// Sizes at 100 % display scale, as pixels of the screenshot through its look.
constexpr double kMinBandRowsAt100 = 2.0;  // rows of background that part two bubbles (the gap
                                           // between two messages of one speaker can be as short
                                           // as 3; within a bubble no row is background)
constexpr int kMinBandRowsFloor = 2;       // ... however small the scale
constexpr int kMinSharedWidth = 8;         // shared columns worth a look
constexpr int kColumnInset = 2;            // kept off the shared columns' ends
constexpr double kMaxOffShare = 0.03;      // share of a background row's pixels off that colour
constexpr double kMaxBackgroundOnFill = 0.5;  // share of an item's pixels still the chat background
constexpr int kMinBackgroundColumns = 3;   // columns of background that end a bubble's row
constexpr double kHeldSlackAt100 = 2.0;    // px an inner rect may reach past the bubble's

// How far a bubble's fill reaches past its text at 100 %: its padding and
// more (a quote panel's own padding inside it).
constexpr double kBubblePadAt100 = 16.0;

// Does a bubble's fill show in row y between columns x1 and x2 (clipped to
// the image)?
bool fill_in_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look) {
  x1 = std::max(x1, 0);
  x2 = std::min(x2, bgr.cols);
  const auto* row = bgr.ptr<cv::Vec3b>(y);
  for (int x = x1; x < x2; ++x)
    if (is_bubble_fill(row[x], look)) return true;
  return false;
}

int min_band_rows(const PageLook& look) {
  return std::max(kMinBandRowsFloor, static_cast<int>(std::lround(look.px(kMinBandRowsAt100))));
}

// Is row y, from x1 to x2, the chat background?
bool is_background_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look) {
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int off = 0;
  for (int x = x1; x < x2; ++x) off += !is_background_pixel(p[x], look);
  return off <= kMaxOffShare * (x2 - x1);
}

// The rows between two local rects and the columns they share, inset; an
// empty span when they share too few columns.
struct Between {
  int x1, x2, y1, y2;
  bool shares_columns() const { return x2 - x1 >= kMinSharedWidth; }
};

// A narrow item (one thin glyph, "I") whose columns the other item spans
// shares fewer columns than are worth a look with it however they stand:
// its columns are widened about their middle to that many, which its
// bubble's padding holds.  Two items that barely overlap stay apart.
bool narrow_within(IRect narrow, IRect wide) {
  return narrow.x2 - narrow.x1 < kMinSharedWidth + 2 * kColumnInset && wide.x1 <= narrow.x1 && narrow.x2 <= wide.x2;
}

Between between(const cv::Mat& bgr, IRect a, IRect b) {
  const int x1 = std::max({a.x1, b.x1, 0}), x2 = std::min({a.x2, b.x2, bgr.cols});
  if (x2 > x1 && (narrow_within(a, b) || narrow_within(b, a))) {
    const int middle = (x1 + x2) / 2, half = (kMinSharedWidth + 1) / 2;
    return {std::max(0, middle - half), std::min(bgr.cols, middle + half), std::max(a.y2, 0), std::min(b.y1, bgr.rows)};
  }
  return {x1 + kColumnInset, x2 - kColumnInset, std::max(a.y2, 0), std::min(b.y1, bgr.rows)};
}

}  // namespace

bool background_band_parts(const cv::Mat& bgr, IRect upper, IRect lower) {
  if (bgr.empty()) return false;
  require_bgr_image(bgr, "bgr");
  const Between s = between(bgr, upper, lower);
  const PageLook look = look_for(bgr);
  const int band = min_band_rows(look);
  if (!s.shares_columns() || s.y2 - s.y1 < band) return false;
  int run = 0;
  for (int y = s.y1; y < s.y2; ++y) {
    run = is_background_row(bgr, y, s.x1, s.x2, look) ? run + 1 : 0;
    if (run >= band) return true;
  }
  return false;
}

// Does every row of the rect that shows the background lie inside one
// bubble: its fill stands near both ends of the row, within a bubble's
// padding of the rect's sides (the rect may take in the bubble's tail)?  A
// quote panel drawn close to the background inside a bubble is such a band;
// the gap between two bubbles of a column shows the background beside the
// rect too.  Background rows above the first row of content or below the
// last are the rect's margin, no band across it.
bool background_rows_framed_by_a_bubble(const cv::Mat& bgr, IRect r) {
  const PageLook look = look_for(bgr);
  const int reach = std::max(1, static_cast<int>(look.px(kBubblePadAt100)));
  const int x1 = std::max(r.x1, 0), x2 = std::min(r.x2, bgr.cols);
  const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, bgr.rows);
  if (x2 <= x1) return false;
  std::vector<int> content_rows, band_rows;
  for (int y = y1; y < y2; ++y)
    (mean_shows_background(bgr, cv::Rect(x1, y, x2 - x1, 1), look) ? band_rows : content_rows).push_back(y);
  if (content_rows.empty()) return false;
  for (int y : band_rows) {
    if (y < content_rows.front() || y > content_rows.back()) continue;
    if (!fill_in_row(bgr, y, r.x1 - reach, r.x1 + reach, look) || !fill_in_row(bgr, y, r.x2 - reach, r.x2 + reach, look))
      return false;
  }
  return true;
}

bool background_band_between(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin) {
  return background_band_parts(bgr, item_local_rect(upper, origin), item_local_rect(lower, origin));
}

bool band_parts_two_bubbles(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin) {
  return background_band_between(bgr, upper, lower, origin) &&
         !background_rows_framed_by_a_bubble(bgr, screen_to_local_rect(union_item_rects(Items{upper, lower}), origin));
}

bool item_lies_on_a_fill(const cv::Mat& bgr, const PseudoItem& item, FPoint origin) {
  if (bgr.empty()) return false;
  require_bgr_image(bgr, "bgr");
  const IRect r = item_local_rect(item, origin);
  const int x1 = std::max(r.x1, 0), x2 = std::min(r.x2, bgr.cols);
  const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, bgr.rows);
  if (x2 <= x1 || y2 <= y1) return false;
  // The merges ask it of the same item in each of their passes: once per
  // region within an analysis.
  return detect_once<bool>("item_lies_on_a_fill", bgr(cv::Range(y1, y2), cv::Range(x1, x2)), [&] {
    const PageLook look = look_for(bgr);
    const BackgroundPixels background(look);
    long on_background = 0;
    for (int y = y1; y < y2; ++y) {
      const auto* p = bgr.ptr<cv::Vec3b>(y);
      for (int x = x1; x < x2; ++x) on_background += background(p[x]);
    }
    return on_background < kMaxBackgroundOnFill * double(x2 - x1) * double(y2 - y1);
  });
}

bool lower_item_in_a_bubble_of_its_own(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower,
                                       FPoint origin) {
  return background_band_between(bgr, upper, lower, origin) && item_lies_on_a_fill(bgr, lower, origin);
}

bool one_bubble_holds(const cv::Mat& bgr, IRect outer, IRect inner) {
  if (bgr.empty()) return false;
  const int slack = static_cast<int>(std::lround(look_for(bgr).px(kHeldSlackAt100)));
  if (!rect_holds(outer, inner, slack)) return false;
  const IRect top{inner.x1, outer.y1, inner.x2, outer.y1}, bottom{inner.x1, outer.y2, inner.x2, outer.y2};
  return !background_band_parts(bgr, top, inner) && !background_band_parts(bgr, inner, bottom);
}

std::optional<int> bubble_top_above(const cv::Mat& bgr, IRect line, int max_rise) {
  if (bgr.empty()) return std::nullopt;
  require_bgr_image(bgr, "bgr");
  const int x1 = std::max(line.x1, 0) + kColumnInset;
  const int x2 = std::min(line.x2, bgr.cols) - kColumnInset;
  if (x2 - x1 < kMinSharedWidth) return std::nullopt;
  const PageLook look = look_for(bgr);
  const int start = std::min(line.y1, bgr.rows) - 1;
  for (int y = start; y >= std::max(start - max_rise, 0); --y)
    if (is_background_row(bgr, y, x1, x2, look)) return y + 1;
  return std::nullopt;
}

int bubble_right_end(const cv::Mat& bgr, int y, int x) {
  if (bgr.empty() || y < 0 || y >= bgr.rows || x < 0) return x;
  require_bgr_image(bgr, "bgr");
  const PageLook look = look_for(bgr);
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int run = 0;
  for (int c = x; c < bgr.cols; ++c) {
    run = is_background_pixel(p[c], look) ? run + 1 : 0;
    if (run >= kMinBackgroundColumns) return c - run + 1;
  }
  return bgr.cols;
}

}  // namespace kx::chatlens
