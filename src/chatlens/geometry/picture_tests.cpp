/*
 * Judges blocks of the screenshot by size, pixel spread, OCR coverage and bubble fill, and checks
 * separately whether the item list already accounts for them. The injection test rules out
 * text-line shapes, tries the strict picture test and only then its own looser limits. The two
 * list tests use no pixels. Block rects are local while item rects include the origin, so one list
 * test makes the items local and the other moves the block into the items' frame.
 */
#include "chatlens/geometry/picture_tests.hpp"

#include <algorithm>
#include <stdexcept>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinPictureHeight = 52;
constexpr int kMinPictureWidth = 44;
constexpr double kMinTexture = 14.0;
constexpr int kBubbleShapeMinWidth = 80;
constexpr int kBubbleShapeMinHeight = 28;
constexpr int kBubbleShapeMaxHeight = 120;
constexpr double kBubbleShapeMinAspect = 1.6;
constexpr double kBubbleShapeMaxTexture = 32.0;
constexpr double kTextCoverDensity = 0.18;
constexpr std::size_t kTextCoverChars = 8;
constexpr double kSparseTextDensity = 0.14;
constexpr int kLargeBlockMinHeight = 68;
constexpr int kLargeBlockMinWidth = 48;
constexpr double kLargeBlockMinTexture = 20.0;
constexpr double kLargeBlockMaxDensity = 0.22;
constexpr int kLooseMinHeight = 48;
constexpr int kLooseMinWidth = 40;
constexpr double kLooseMaxDensity = 0.16;
// For a card from x 100 to 300 the icon zone starts at 100 + 200 * 0.68 = 236 and, with the slack,
// ends at 312.
constexpr double kIconShare = 0.68;  // the file icon takes the right 32 % of a card
constexpr int kIconSlackRight = 12;
constexpr int kIconSlackVertical = 8;

double texture(const cv::Mat& bgr, IRect r) { return patch_stats(bgr, r.x1, r.y1, r.x2, r.y2).at("std"); }

// Box areas are summed without clipping to the rect, so the caller must pass only the lines of
// this block. One 100 x 30 line in a 200 x 100 rect gives 0.15; the lower bound of 1 on the
// divisor covers an empty rect.
double ocr_density(const Boxes& boxes, IRect r) {
  double covered = 0.0;
  for (const OcrBox& b : boxes) covered += std::max(b.w() * b.h(), 1.0);
  return covered / std::max(double(rect_width0(r)) * rect_height0(r), 1.0);
}

// A 200 x 60 block with texture 25 has this shape (aspect 3.3); with texture 40 it is too busy for
// a bubble and may still be a picture.
bool looks_like_text_bubble(int w, int h, double tex) {
  return w >= kBubbleShapeMinWidth && h >= kBubbleShapeMinHeight && h <= kBubbleShapeMaxHeight &&
         w / std::max(double(h), 1.0) >= kBubbleShapeMinAspect && tex < kBubbleShapeMaxTexture;
}

bool is_file_card_name(const Text& name) { return k::FILE_EXT_RE.found_in(name) || looks_like_filename(name); }

bool on_file_icon(const IRect& card, double cx, double cy) {
  return card.x1 + (card.x2 - card.x1) * kIconShare <= cx && cx <= card.x2 + kIconSlackRight &&
         card.y1 - kIconSlackVertical <= cy && cy <= card.y2 + kIconSlackVertical;
}

}  // namespace

bool rect_looks_like_chat_image(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr) {
  if (bgr.empty()) return false;
  const int w = rect_width0(rect), h = rect_height0(rect);
  if (h < kMinPictureHeight || w < kMinPictureWidth) return false;
  const double tex = texture(bgr, rect);
  if (tex < kMinTexture) return false;
  if (looks_like_text_bubble(w, h, tex)) return false;
  if (shows_bubble_fill(bgr, rect, ocr_boxes)) return false;
  const double d = ocr_density(ocr_boxes, rect);
  const Text text = py::strip(join_cluster_text(ocr_boxes));
  // Both conditions are needed: dense coverage by fewer than 8 characters may be lettering within
  // a picture, so it goes on to the large-block test.
  if (d >= kTextCoverDensity && text.size() >= kTextCoverChars) return false;
  if (d < kSparseTextDensity) return true;
  // Reached with a density of 0.14 or more. At 0.20 with 5 characters, a 100 x 100 block of
  // texture 25 passes; at 0.22 it fails whatever its size.
  return h >= kLargeBlockMinHeight && w >= kLargeBlockMinWidth && tex >= kLargeBlockMinTexture &&
         d < kLargeBlockMaxDensity;
}

bool rect_covered_by_media_items(IRect rect, const Items& items, IPoint origin, double min_iou) {
  const double cx = (rect.x1 + rect.x2) / 2.0, cy = (rect.y1 + rect.y2) / 2.0;
  for (const PseudoItem& it : items) {
    if (!is_media_kind(it.kind)) continue;
    const IRect local{it.rect.x1 - origin.x, it.rect.y1 - origin.y, it.rect.x2 - origin.x, it.rect.y2 - origin.y};
    // The centre test catches a small rect inside a large item, where the overlap ratio is tiny:
    // 40 x 40 within 200 x 200 gives only 0.04.
    if (local.x1 <= cx && cx <= local.x2 && local.y1 <= cy && cy <= local.y2) return true;
    if (rect_iou_t(to_frect(rect), to_frect(local)) >= min_iou) return true;
  }
  return false;
}

bool rect_passes_image_inject_heuristic(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w) {
  // Checked before the shape test so that an empty image fails for every rect, where the strict
  // test would quietly answer false.
  if (bgr.empty()) throw std::invalid_argument("bgr must be an image, not None");
  const int w = rect_width0(rect), h = rect_height0(rect);
  if (is_text_line_bubble_shape(w, h)) return false;
  if (rect_looks_like_chat_image(rect, ocr_boxes, bgr)) return true;
  if (h < kLooseMinHeight || w < kLooseMinWidth) return false;
  // A centre exactly on the midline is refused too; with no known width the test is skipped.
  if (img_w > 0 && (rect.x1 + rect.x2) / 2.0 >= img_w * 0.5) return false;
  if (texture(bgr, rect) < kMinTexture || shows_bubble_fill(bgr, rect, ocr_boxes)) return false;
  // The limits here are a little wider than the strict ones: a block 50 px high misses the strict
  // 52 px but can pass, and so can a density of 0.15.
  return ocr_density(ocr_boxes, rect) < kLooseMaxDensity;
}

bool is_cut_picture_strip(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr) {
  // No size limit applies, since a cut strip can be just a few pixels high; the view-edge test is
  // what keeps small blocks elsewhere out.
  return is_picture_cut_by_view_edge(bgr, rect) && texture(bgr, rect) >= kMinTexture &&
         ocr_density(ocr_boxes, rect) < kSparseTextDensity && !shows_bubble_fill(bgr, rect, ocr_boxes);
}

bool item_overlaps_file_message(const Items& items, IRect rect, IPoint origin, double min_iou) {
  PseudoItem probe;
  // The probe takes the origin on because it is compared with item rects as they stand.
  probe.rect = to_abs_rect(rect.x1, rect.y1, rect.x2, rect.y2, origin_point(origin));
  probe.kind = U"message";
  const double cx = (probe.rect.x1 + probe.rect.x2) * 0.5, cy = (probe.rect.y1 + probe.rect.y2) * 0.5;
  for (const PseudoItem& it : items) {
    // Rows and pictures are passed over even when their text reads like a file name.
    if (it.kind == U"time" || it.kind == U"system" || it.kind == U"sender" || is_picture_or_video_kind(it.kind))
      continue;
    if (!is_file_card_name(stripped_name(it))) continue;
    if (item_rect_iou(probe, it) >= min_iou) return true;
    // A small icon rect may stay under `min_iou` against a wide card, so its centre is tried as
    // well.
    if (on_file_icon(it.rect, cx, cy)) return true;
  }
  return false;
}

}  // namespace kx::chatlens
