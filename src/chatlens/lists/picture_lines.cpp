#include "chatlens/lists/picture_lines.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/bubbles/block_drawing.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/quotes/bar_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMaxGapGlyphs = 6.0;        // how far off the block a line of its print stands on the background
constexpr double kMaxSheetGapGlyphs = 10.0;  // and on the picture's sheet running on from the block
constexpr double kColumnSlackGlyphs = 0.25;  // a line's ends may pass the block's columns by this much
constexpr double kCaptionPrintShare = 1.15;  // a caption centred under a picture: print this much taller than the body's
constexpr double kInsetCaptionPrintShare = 0.8;  // or this tall, where it stands off the message column's edge
constexpr double kColumnEdgeInsetGlyphs = 1.0;   // by this much at least, the background this wide beside it

bool within_columns(IRect picture, const OcrBox& line, double slack) {
  return line.x1 >= picture.x1 - slack && line.x2 <= picture.x2 + slack;
}

// The rows between the block and the line (empty where they touch).
std::pair<int, int> gap_rows(IRect picture, const OcrBox& line) {
  if (line.cy() >= picture.y2) return {picture.y2, static_cast<int>(std::floor(line.y1))};
  return {static_cast<int>(std::ceil(line.y2)), picture.y1};
}

// Does a row of the chat background run across the line's columns between
// the block and the line?
bool background_band_between(const cv::Mat& bgr, const PageLook& look, IRect picture, const OcrBox& line) {
  const int x1 = std::max({0, picture.x1, static_cast<int>(std::floor(line.x1))});
  const int x2 = std::min({bgr.cols, picture.x2, static_cast<int>(std::ceil(line.x2))});
  if (x2 <= x1) return true;
  const auto [y1, y2] = gap_rows(picture, line);
  for (int y = std::max(0, y1); y < std::min(bgr.rows, y2); ++y)
    if (is_background_run(bgr, look, cv::Rect(x1, y, x2 - x1, 1))) return true;
  return false;
}

// Does the line lie on a bubble whose fill reaches past the block's columns
// (the message under or over a picture, however close)?
bool on_wider_bubble(const cv::Mat& bgr, IRect picture, const OcrBox& line, double slack) {
  const std::optional<TextBubble> bubble = bubble_around_text(bgr, box_in_image(line, bgr));
  return bubble && (bubble->x1 < picture.x1 - slack || bubble->x2 > picture.x2 + slack);
}

// Does the line stand off the message column's edge on its side of the
// view (a received line's left edge right of the received bubbles' left
// edge, an own line's right edge left of the own bubbles' right edge) by a
// glyph or more?  A nickname row and a bubble's text start at that edge;
// false where the edge was not measured.
bool stands_off_column_edge(const OcrBox& line, int view_w, const PageLook& look, double unit) {
  const double inset = kColumnEdgeInsetGlyphs * unit;
  if (line.cx() < view_w / 2.0) return look.left_column_x && line.x1 >= *look.left_column_x + inset;
  return look.right_column_x && line.x2 <= *look.right_column_x - inset;
}

// Does the chat background stand beside both ends of the line, a glyph
// wide over all its rows (a caption on a card of the background's own
// ground, where a quote panel's line has the panel's bar and its bubble's
// fill beside it)?
bool background_beside(const cv::Mat& bgr, const PageLook& look, const OcrBox& line, double unit) {
  const IRect box = box_in_image(line, bgr);
  const int w = std::max(1, static_cast<int>(std::lround(kColumnEdgeInsetGlyphs * unit)));
  for (const int x : {box.x1 - w, box.x2})
    for (int y = box.y1; y < box.y2; ++y)
      if (x < 0 || x + w > bgr.cols || !is_background_run(bgr, look, cv::Rect(x, y, w, 1))) return false;
  return true;
}

}  // namespace

bool line_belongs_to_picture(const cv::Mat& bgr, IRect picture, const OcrBox& line) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty()) return false;
  const double unit = look.glyph_unit();
  const double slack = kColumnSlackGlyphs * unit;
  if (!within_columns(picture, line, slack)) return false;
  const bool inside = line.cy() > picture.y1 && line.cy() < picture.y2;
  const auto [y1, y2] = gap_rows(picture, line);
  if ((!inside && y2 - y1 > kMaxSheetGapGlyphs * unit) || on_wider_bubble(bgr, picture, line, slack)) return false;
  // On the background or a bubble's fill, only print bigger than the body's
  // is the picture's: a nickname row drawn close over it, a bubble's line.
  const Fill ground = ground_around(bgr, box_in_image(line, bgr), look);
  if (ground != Fill::kNone && !line_in_big_print(bgr, line, look) && !is_centred_caption(bgr, picture, line))
    return false;
  // A line inside the block is the picture's where the sheet runs on from it
  // to the block's top and bottom (no bubble the block swallowed).
  if (inside)
    return !background_band_between(bgr, look, {picture.x1, picture.y1, picture.x2, picture.y1}, line) &&
           !background_band_between(bgr, look, {picture.x1, picture.y2, picture.x2, picture.y2}, line);
  if (!background_band_between(bgr, look, picture, line)) return true;
  return y2 - y1 <= kMaxGapGlyphs * unit && ground == Fill::kBackground;
}

bool is_centred_caption(const cv::Mat& bgr, IRect picture, const OcrBox& line) {
  const PageLook& look = page_look();
  if (!look.measured || look.glyph_h <= 0 || bgr.empty()) return false;
  const double unit = look.glyph_unit();
  const cv::Rect patch(picture.x1, picture.y1, picture.x2 - picture.x1, picture.y2 - picture.y1);
  if (!stands_centred_under(line, patch, unit) || line.y1 - picture.y2 > kMaxGapGlyphs * unit) return false;
  // A line on a bubble's fill is that bubble's.
  const Fill ground = ground_around(bgr, box_in_image(line, bgr), look);
  // A quote panel's lines are its bubble's, whatever stands over them.
  if (ground == Fill::kReceived || ground == Fill::kOwn || rect_holds_quote_part(bgr, picture_grown_over(picture, line), {}))
    return false;
  const double print = line_glyph_height(bgr, line, look);
  if (print >= kCaptionPrintShare * look.glyph_h) return true;
  return ground == Fill::kBackground && print >= kInsetCaptionPrintShare * look.glyph_h &&
         stands_off_column_edge(line, bgr.cols, look, unit) && background_beside(bgr, look, line, unit) && !is_centred_row_on_background(bgr, box_in_image(line, bgr));
}

IRect picture_grown_over(IRect picture, const OcrBox& line) {
  return {std::min(picture.x1, static_cast<int>(std::floor(line.x1))),
          std::min(picture.y1, static_cast<int>(std::floor(line.y1))),
          std::max(picture.x2, static_cast<int>(std::ceil(line.x2))),
          std::max(picture.y2, static_cast<int>(std::ceil(line.y2)))};
}

}  // namespace kx::chatlens
