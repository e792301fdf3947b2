// One answer to "which fill does this pixel show": a received bubble's, an
// own bubble's, the chat background, or none of them.  Within an analysis
// the answer comes from the screenshot's measured look (its fills and the
// colour tolerance its noise allows); where the look knows no such fill (a
// rule called on its own, a screenshot without received or own bubbles) the
// client's usual colours decide: a neutral light fill brighter than the
// background, the own bubbles' green or light blue.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

enum class Fill { kNone, kBackground, kReceived, kOwn };

// The fill the pixel shows under `look`.
Fill fill_of(std::uint8_t b, std::uint8_t g, std::uint8_t r, const PageLook& look);
inline Fill fill_of(const cv::Vec3b& p, const PageLook& look) { return fill_of(p[0], p[1], p[2], look); }

// Is the pixel a bubble's fill (received or own)?
inline bool is_bubble_fill(const cv::Vec3b& p, const PageLook& look) {
  const Fill f = fill_of(p, look);
  return f == Fill::kReceived || f == Fill::kOwn;
}

// Which pixels show the chat background under one look: fill_of's answer,
// its colour tolerance worked out once, for a rule that asks it of every
// pixel of a run.
class BackgroundPixels {
 public:
  explicit BackgroundPixels(const PageLook& look) : look_(look), tolerance_(look.colour_tolerance()) {}
  bool operator()(const cv::Vec3b& p) const {
    // A measured look's background is the first fill fill_of tells.
    if (look_.measured) return colour_gap(p[0], p[1], p[2], look_.background) <= tolerance_;
    return fill_of(p, look_) == Fill::kBackground;
  }

 private:
  const PageLook& look_;
  float tolerance_;
};

// The share of the pixels of `r` (clipped to the image; 0 when nothing is
// left) that show the chat background.
double background_share(const cv::Mat& bgr, cv::Rect r, const PageLook& look);

// The share of the pixels of `r` (clipped to the image; 0 when nothing is
// left) that show the background or a bubble's fill.
double fill_share(const cv::Mat& bgr, cv::Rect r, const PageLook& look);

// Is the pixel the chat background?
inline bool is_background_pixel(const cv::Vec3b& p, const PageLook& look) { return BackgroundPixels(look)(p); }

// Is the pixel a blend of the bubble fill `fill` and the chat background,
// as the anti-aliased edge and tail of a bubble draw it (and a JPEG copy
// smears it): near the line between the two colours, within four times
// the look's colour tolerance.
bool is_fill_edge_blend(const cv::Vec3b& p, const BgrF& fill, const PageLook& look);

// The look a pixel rule reads for `bgr`: the analysis's measured look, or
// outside an analysis the palette of `bgr` itself.
PageLook look_for(const cv::Mat& bgr);

// The fill of the bubble a text line at `row_y` lies in, read where the
// bubble meets the chat background left of `x`: walking left along the row
// over glyphs, a quote panel and its bar, the last bubble fill before a run
// of background.  kNone when the row meets no background (the view's edge)
// or shows no bubble fill on the way.
Fill bubble_fill_left_of(const cv::Mat& bgr, int x, int row_y, const PageLook& look);

// A 0/255 mask (the image's size) of the pixels within `tolerance` of `c`:
// their summed channel difference, saturated at 255, at most the tolerance.
cv::Mat near_colour_mask(const cv::Mat& bgr, const BgrF& c, float tolerance);
// The fill of the bubble that frames a text line's row `row_y` from `x1` to
// `x2` (x2 exclusive): walking out from either end along the row, over
// glyphs, a quote bar and a panel in the chat background's grey, the first
// bubble fill met on each side, where both sides meet the same one.  kNone
// where a side meets none before the view's edge (a nickname row, a time)
// or the two differ.
Fill bubble_fill_framing_row(const cv::Mat& bgr, int x1, int x2, int row_y, const PageLook& look);

// A 0/255 mask (the image's size) of the pixels that show `fill`.
cv::Mat fill_mask(const cv::Mat& bgr, Fill fill, const PageLook& look);

// Clears `mask` (8-bit, the size of `bgr`) where `bgr` shows `fill`, a band
// of rows at a time: no mask of a whole large image is held beside it.
void clear_where_fill(cv::Mat& mask, const cv::Mat& bgr, Fill fill, const PageLook& look);

}  // namespace kx::chatlens
