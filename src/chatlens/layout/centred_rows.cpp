#include "chatlens/layout/centred_rows.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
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

bool is_centred_in_view(IRect local, int img_w) {
  const double cx = (local.x1 + local.x2) * 0.5;
  return std::fabs(cx - img_w * 0.5) <= page_look().px(kCentreSlackAt100);
}

}  // namespace

bool is_centred_row_on_background(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || local.x2 <= local.x1 || local.y2 <= local.y1) return false;
  if (!is_centred_in_view(local, bgr.cols)) return false;
  if (bubble_around_text(bgr, local)) return false;
  const int margin = static_cast<int>(std::lround(page_look().glyph_unit() * kMarginGlyphs));
  const cv::Rect r = cv::Rect(local.x1, local.y1 - margin, local.x2 - local.x1, local.y2 - local.y1 + 2 * margin) &
                     cv::Rect(0, 0, bgr.cols, bgr.rows);
  return r.area() > 0 && background_share(bgr, r, page_look()) >= kMinBackgroundShare;
}

}  // namespace kx::chatlens
