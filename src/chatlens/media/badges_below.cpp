#include "chatlens/media/badges_below.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

// A badge stands this many glyph heights from its frame's side at most.
constexpr double kBadgeInsetGlyphs = 2.0;
// Under the block, a badge's top lies within this many glyph heights of
// its bottom, or within this share of the block's height (the merged
// lower part of a frame is a band of it).
constexpr double kBelowReachGlyphs = 2.0;
constexpr double kBelowReachShare = 0.5;

// The badge's inset from the side of `thumb` whose bottom corner it stands
// by, or a negative number when it stands by neither.
double corner_inset(IRect thumb, const OcrBox& line) {
  if (line.x1 < thumb.x1 || line.x2 > thumb.x2) return -1.0;
  const double reach = kBadgeInsetGlyphs * page_look().glyph_unit();
  const double right = thumb.x2 - line.x2, left = line.x1 - thumb.x1;
  if (right <= reach && right <= left) return right;
  if (left <= reach) return left;
  return -1.0;
}

}  // namespace

bool is_badge_below(const cv::Mat& bgr, IRect thumb, const OcrBox& line) {
  if (bgr.empty() || !is_media_duration_text(line.text)) return false;
  const double reach =
      std::max(kBelowReachGlyphs * page_look().glyph_unit(), kBelowReachShare * double(thumb.y2 - thumb.y1));
  if (line.y1 < thumb.y2 - page_look().glyph_unit() || line.y1 > thumb.y2 + reach) return false;
  if (corner_inset(thumb, line) < 0) return false;
  const IRect local = truncated_rect(FRect{line.x1, line.y1, line.x2, line.y2});
  return !stands_on_message_fill(bgr, local) && !is_centred_row_on_background(bgr, local);
}

int frame_bottom_under_badge(IRect thumb, const OcrBox& line) {
  return std::max(thumb.y2, int(std::lround(line.y2 + std::max(0.0, corner_inset(thumb, line)))));
}

}  // namespace kx::chatlens
