#include "chatlens/bubbles/short_bubbles.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/bubbles/green_boxes.hpp"
#include "chatlens/bubbles/rect_lists.hpp"
#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/quotes/bar_detector.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageHeight = 20, kMinImageWidth = 40;
constexpr double kReceivedColumnShare = 0.58;  // received bubbles lie left of this
constexpr int kMinSide = 14, kMinArea = 180;
constexpr double kMaxWidthShare = 0.42, kMaxHeightShare = 0.22;
constexpr double kMaxAspect = 8.0, kMinAspect = 0.25;
// A JPEG copy's block, in pixels of the copy whatever its display scale: its
// ringing around an edge reaches no further.
constexpr int kJpegBlock = 8;
// A box that lies on a nickname row's OCR line by this share of its area is
// that line.
constexpr double kOnOtherShare = 0.5;

// The bubble-sized boxes among a cleaned mask's, in contour order.
std::vector<IRect> bubble_sized(const std::vector<cv::Rect>& boxes, int w, int h) {
  std::vector<IRect> out;
  for (const cv::Rect& b : boxes) {
    if (b.width < kMinSide || b.height < kMinSide || b.width * b.height < kMinArea) continue;
    if (b.width > w * kMaxWidthShare || b.height > h * kMaxHeightShare) continue;
    const double aspect = double(b.width) / std::max(1, b.height);
    if (aspect > kMaxAspect || aspect < kMinAspect) continue;
    out.push_back({b.x, b.y, std::min(b.x + b.width, w), std::min(b.y + b.height, h)});
  }
  return out;
}

// ... of one mask.
std::vector<IRect> collect(cv::Mat mask, int w, int h) {
  return bubble_sized(cleaned_outer_boxes(mask, kBubbleMaskCleaning), w, h);
}

// Of rects nested within one another (1 px slack), only the outer remains.
bool nested_in(const IRect& inner, const IRect& outer) { return rect_contains(to_frect(outer), to_frect(inner)); }

// The bubble-sized blocks of the sent and received bubbles' colours, in
// position order.
std::vector<IRect> bubble_sized_blocks(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  const BgrF bg = chat_background(bgr);
  const int received_x_end = static_cast<int>(w * kReceivedColumnShare);
  std::vector<IRect> rects = collect(sent_blue_mask(bgr), w, h);
  for (const IRect& r : bubble_sized(sent_green_boxes(bgr), w, h)) rects.push_back(r);
  for (const IRect& r : collect(received_bubble_mask(bgr, bg, received_x_end), w, h)) rects.push_back(r);
  sort_rects_by_position(rects);
  return rects;
}

// The received blocks found again right of the measured avatar tiles and a
// JPEG block past them: no received bubble reaches the tiles, and the rings
// a JPEG copy draws around them, near the background, join the bubbles of a
// column into one block through them, too tall to be a short bubble (a
// bubble loses its tail and at most its first columns).  The blocks found
// in the tiles' columns go.  The blocks as found on a look with no tiles
// measured (or tiles that stand right of the received bubbles' edge), and
// on a part of the screenshot (whose columns are not the look's).
std::vector<IRect> blocks_off_avatar_columns(const cv::Mat& bgr, std::vector<IRect> rects) {
  const PageLook& look = page_look();
  if (!look.measured || !look.left_avatars || bgr.isSubmatrix()) return rects;
  // Tiles measured right of the received bubbles' edge are no avatars'.
  if (look.left_column_x && *look.left_column_x < look.left_avatars->x1) return rects;
  const int column_x = std::clamp(look.left_avatars->x2 + kJpegBlock, 0, bgr.cols);
  const int received_x_end = static_cast<int>(bgr.cols * kReceivedColumnShare);
  if (received_x_end <= column_x) return rects;
  std::erase_if(rects, [column_x](const IRect& r) { return r.x1 < column_x; });
  const cv::Mat column = bgr.colRange(column_x, received_x_end);
  for (IRect r : collect(received_bubble_mask(column, chat_background(bgr), column.cols), bgr.cols, bgr.rows)) {
    r.x1 += column_x;
    r.x2 += column_x;
    if (std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
  }
  return rects;
}

std::vector<IRect> detect_uncached(const cv::Mat& bgr) {
  const BgrF bg = chat_background(bgr);
  std::vector<IRect> rects = blocks_off_avatar_columns(bgr, detect_short_bubble_sized_blocks(bgr));
  // A letter avatar's coloured tile is no bubble: its letter is no reply.
  const std::vector<IRect> tiles = find_avatar_tiles(bgr);
  std::erase_if(rects, [&](const IRect& r) { return lies_on_avatar_tile(r, tiles); });
  // Grey or coloured words drawn on the background (a notice's name, a
  // nickname at a large scale) close into blobs of a bubble's size; a bubble
  // has a fill of its own.
  std::erase_if(rects, [&](const IRect& r) { return is_ink_on_background(bgr, r, bg); });
  // A time row's or a notice's plate is no bubble either.
  std::erase_if(rects, [&](const IRect& r) { return is_centred_plate(bgr, r); });
  // A bubble the view's edge cuts holds the lines that show whole, or none.
  for (IRect& r : rects) r = rows_shown_whole(bgr, r);
  std::erase_if(rects, [](const IRect& r) { return r.y2 <= r.y1; });
  std::vector<IRect> kept = outermost_rects(rects, nested_in);
  sort_rects_by_position(kept);
  return kept;
}

}  // namespace

std::vector<IRect> detect_short_bubble_sized_blocks(const cv::Mat& bgr) {
  return detect_once<std::vector<IRect>>("short_bubble_sized_blocks", bgr, [&] { return bubble_sized_blocks(bgr); });
}

std::vector<IRect> detect_short_text_bubble_rects(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  if (bgr.rows < kMinImageHeight || bgr.cols < kMinImageWidth) return {};
  return detect_once<std::vector<IRect>>("short_text_bubble_rects", bgr, [&] { return detect_uncached(bgr); });
}

std::vector<IRect> short_text_bubble_rects_off_nickname_rows(const cv::Mat& bgr, const Boxes& boxes) {
  std::vector<IRect> row_lines;
  for (const OcrBox& b : boxes) {
    const IRect line = box_pixels(b);
    if (looks_like_sender_label(b.text) || is_centred_row_on_background(bgr, line)) row_lines.push_back(line);
  }
  std::vector<IRect> rects = detect_short_text_bubble_rects(bgr);
  std::erase_if(rects, [&](const IRect& r) { return lies_on_any(r, row_lines, kOnOtherShare); });
  return rects;
}

}  // namespace kx::chatlens
