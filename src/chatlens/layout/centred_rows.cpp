#include "chatlens/layout/centred_rows.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/pixels/text_bubble.hpp"

namespace kx::chatlens {
namespace {

// A centred row's middle lies this near the view's (px at 100 %): its text
// is centred, a red packet's icon or a link beside it moves the text's own
// middle a few pixels.
constexpr double kCentreSlackAt100 = 16.0;
// Rows of background above and below the glyphs that the test takes in, in
// glyph heights: a bubble's padding holds its fill there.
constexpr double kMarginGlyphs = 0.3;
// Share of the pixels around and between the glyphs that show the background.
constexpr double kMinBackgroundShare = 0.5;

// A lone centred row has the background on this share of the pixels
// beside it, out to each side of the view.
constexpr double kBesideRowMinBackground = 0.98;

// A plate is pale: the background's colour shifted by less than this share
// of the way from the background to the body text's ink (a file card's
// icon, a picture's patch of colour lie further off).
constexpr float kPlateMaxInkGapShare = 0.35f;

// The body text's ink, as measured; where no bubble's text was measured,
// the far end of the grey scale from the background (dark text on a light
// view, light text on a dark one).
BgrF body_ink_or_far_end(const PageLook& look) {
  if (look.body_ink) return *look.body_ink;
  const float level = (look.background.b + look.background.g + look.background.r) / 3.f;
  const float far = level >= 128.f ? 0.f : 255.f;
  return {far, far, far};
}

bool is_pale_beside_background(const cv::Vec3b& fill, const PageLook& look) {
  const BgrF colour{float(fill[0]), float(fill[1]), float(fill[2])};
  return colour_gap(colour, look.background) <=
         kPlateMaxInkGapShare * colour_gap(body_ink_or_far_end(look), look.background);
}

bool is_centred_in_view(int x1, int x2, int img_w) {
  return std::fabs((x1 + x2) * 0.5 - img_w * 0.5) <= page_look().px(kCentreSlackAt100);
}

}  // namespace

bool is_plate_fill(const cv::Mat& bgr, const TextBubble& fill) {
  if (bgr.empty() || fill.x1 <= 0 || fill.x2 >= bgr.cols) return false;
  const PageLook look = look_for(bgr);
  return fill_of(fill.fill, look) == Fill::kNone && is_pale_beside_background(fill.fill, look);
}

namespace {

// Does `local` lie on a plate (its fill `fill`), the rect itself or the
// columns it spans grown out to the background centred in the view?
bool on_centred_plate(const cv::Mat& bgr, IRect local, const TextBubble& fill) {
  if (!is_plate_fill(bgr, fill)) return false;
  if (is_centred_in_view(local.x1, local.x2, bgr.cols)) return true;
  const cv::Rect plate = grown_to_own_columns(
      bgr, look_for(bgr), cv::Rect(local.x1, local.y1, local.x2 - local.x1, local.y2 - local.y1), 0, bgr.cols);
  return is_centred_in_view(plate.x, plate.x + plate.width, bgr.cols);
}

}  // namespace

bool is_centred_plate(const cv::Mat& bgr, IRect local) {
  if (bgr.empty()) return false;
  const std::optional<TextBubble> fill = bubble_around_text(bgr, local);
  return fill && on_centred_plate(bgr, local, *fill);
}

bool stands_on_message_fill(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || is_centred_plate(bgr, local)) return false;
  const std::optional<TextBubble> bubble = bubble_around_text(bgr, local);
  if (bubble && !side_of_text_bubble(*bubble, bgr.cols)) return false;
  return sits_on_message_fill(bgr, local, bubble);
}

bool any_line_on_message_fill(const cv::Mat& bgr, const Boxes& lines) {
  return std::any_of(lines.begin(), lines.end(), [&](const OcrBox& b) {
    return stands_on_message_fill(bgr, truncated_rect(FRect{b.x1, b.y1, b.x2, b.y2}));
  });
}

bool is_centred_row_on_background(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || local.x2 <= local.x1 || local.y2 <= local.y1) return false;
  if (const std::optional<TextBubble> fill = bubble_around_text(bgr, local)) return on_centred_plate(bgr, local, *fill);
  if (!is_centred_in_view(local.x1, local.x2, bgr.cols)) return false;
  const int margin = static_cast<int>(std::lround(page_look().glyph_unit() * kMarginGlyphs));
  const cv::Rect r = cv::Rect(local.x1, local.y1 - margin, local.x2 - local.x1, local.y2 - local.y1 + 2 * margin) &
                     cv::Rect(0, 0, bgr.cols, bgr.rows);
  return r.area() > 0 && background_share(bgr, r, page_look()) >= kMinBackgroundShare;
}

bool is_lone_centred_row(const cv::Mat& bgr, IRect local) {
  if (!is_centred_row_on_background(bgr, local)) return false;
  const int h = local.y2 - local.y1;
  return background_share(bgr, {0, local.y1, local.x1, h}, page_look()) >= kBesideRowMinBackground &&
         background_share(bgr, {local.x2, local.y1, bgr.cols - local.x2, h}, page_look()) >= kBesideRowMinBackground;
}

}  // namespace kx::chatlens
