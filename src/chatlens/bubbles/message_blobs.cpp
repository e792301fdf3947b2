/*
 * Gathers the picture-like rects and the green and white mask boxes of a screenshot into one
 * candidate list and narrows it down to blocks. Candidates lying on avatar tiles go first, those
 * that run into a tile are cut, and oversized ones are dropped before the rest are merged side by
 * side of the chat. The final pass tests size and height again because merging makes new, larger
 * rects, and then removes nested ones. Both public detectors return early for an empty or tiny
 * image and run their work through detect_once under separate names.
 */
#include "chatlens/bubbles/message_blobs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/bubbles/green_boxes.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/bubbles/rect_lists.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/quotes/bar_detector.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageHeight = 20, kMinImageWidth = 40;
constexpr int kMinAreaFloor = 900;
// A 1080 x 2400 view asks for an area of 3888 pixels; in views under 600000 pixels the floor of
// 900 takes over.
constexpr double kMinAreaShare = 0.0015;
constexpr int kGreenMinH = 22, kGreenMinW = 36;
constexpr int kWhiteMinH = 22, kWhiteMinW = 40;
constexpr double kWhiteShareLimit = 0.28;  // a largely near-white view yields no white rects
constexpr double kMaxAreaShare = 0.72;
constexpr int kSmallBubbleW = 52, kSmallBubbleH = 64;  // narrower and lower: the short-bubble detector's
constexpr int kMinMergeGap = 6, kMergeGapDivisor = 150;
constexpr int kFinalMinW = 30, kFinalMinH = 18;
constexpr int kNestSlack = 2;
// Merging one side's pieces.
constexpr int kTallBlock = 80;
constexpr int kTallPairGap = 4, kTallShortGap = 2;
constexpr double kMergeOverlap = 0.4;
constexpr double kMergeCentreMin = 36.0, kMergeCentreShare = 0.5;

struct SizeFloor {
  int min_h, min_w, min_area;
};

// The boxes of a cleaned colour mask that pass the size filters, shrunk by
// a pixel.
std::vector<IRect> sized_rects(const std::vector<cv::Rect>& boxes, const SizeFloor& floor, int w, int h) {
  std::vector<IRect> out;
  for (const cv::Rect& b : boxes) {
    if (b.height < floor.min_h || b.width < floor.min_w || b.width * b.height < floor.min_area) continue;
    // Both sides must be small for a box to be skipped here: 50 x 60 goes, 50 x 70 stays.
    if (b.width < kSmallBubbleW && b.height < kSmallBubbleH) continue;
    if (double(b.width) * b.height > kMaxAreaShare * w * h) continue;
    // The far edges are exclusive, so a box at x = 10 with width 60 becomes 11..69.
    out.push_back({std::max(0, b.x + 1), std::max(0, b.y + 1), std::min(w, b.x + b.width - 1),
                   std::min(h, b.y + b.height - 1)});
  }
  return out;
}

double area_of(const IRect& r) { return double(r.x2 - r.x1) * double(r.y2 - r.y1); }

// Because of the slack, two nearly equal rects can each count as inside the other; outermost_rects
// then keeps the one that comes first.
bool inside_with_slack(const IRect& inner, const IRect& outer) {
  return inner.x1 >= outer.x1 - kNestSlack && inner.y1 >= outer.y1 - kNestSlack &&
         inner.x2 <= outer.x2 + kNestSlack && inner.y2 <= outer.y2 + kNestSlack;
}

// Blocks taller than their cap are dropped, never cut.
class HeightCaps {
 public:
  HeightCaps(int h, const std::vector<IRect>& image_like)
      : max_blob_h_(max_message_blob_height(h)), max_image_h_(max_chat_image_height(h)) {
    for (const IRect& r : image_like) image_like_.push_back(to_frect(r));
  }
  bool allows(const IRect& r) const { return allowed_blob_height(to_frect(r), max_blob_h_, max_image_h_, image_like_); }
  int max_image_h() const { return max_image_h_; }

 private:
  int max_blob_h_, max_image_h_;
  std::vector<FRect> image_like_;
};

// Size, height and nesting over the sorted candidates.
std::vector<IRect> final_pass(const std::vector<IRect>& sorted, const HeightCaps& caps, double max_area) {
  std::vector<IRect> sized;
  for (const IRect& r : sorted) {
    // Image-like rects meet their first minimum size in this pipeline here; colour rects have
    // already passed the stricter floors of sized_rects.
    if (r.x2 - r.x1 < kFinalMinW || r.y2 - r.y1 < kFinalMinH) continue;
    if (caps.allows(r) && !(area_of(r) > max_area)) sized.push_back(r);
  }
  std::vector<IRect> kept = outermost_rects(sized, inside_with_slack);
  sort_rects_by_position(kept);
  return kept;
}


// The green and the white bubble blocks, in that order.
std::vector<IRect> colour_rects_uncached(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  const int min_area = std::max(kMinAreaFloor, static_cast<int>(double(w) * h * kMinAreaShare));
  std::vector<IRect> rects = sized_rects(sent_green_boxes(bgr), {kGreenMinH, kGreenMinW, min_area}, w, h);
  WhiteMask white = white_bubble_mask(bgr, chat_background(bgr));
  // At or above the limit only the white boxes are left out; the green ones are still returned.
  if (white.share < kWhiteShareLimit)
    for (const IRect& r :
         sized_rects(cleaned_outer_boxes(white.mask, kBubbleMaskCleaning), {kWhiteMinH, kWhiteMinW, min_area}, w, h))
      rects.push_back(r);
  return rects;
}

bool too_small(const cv::Mat& bgr) { return bgr.rows < kMinImageHeight || bgr.cols < kMinImageWidth; }

std::vector<IRect> detect_uncached(const cv::Mat& bgr) {
  const int h = bgr.rows, w = bgr.cols;
  const std::vector<IRect> image_like = detect_image_like_rects(bgr);
  std::vector<IRect> candidates = image_like;
  for (const IRect& r : detect_bubble_colour_rects(bgr)) candidates.push_back(r);

  // A letter avatar as large as a blob (at high display scales), green or
  // white like the bubbles, is that avatar.
  const std::vector<IRect> tiles = find_avatar_tiles(bgr);
  std::erase_if(candidates, [&](const IRect& r) { return lies_on_avatar_tile(r, tiles); });
  // A bubble whose mask ran on into the avatar beside it ends at the avatar.
  for (IRect& r : candidates) r = cut_off_avatar_tiles(r, tiles);
  // A cut can leave no width at all, and such a rect must not reach the merge.
  std::erase_if(candidates, [](const IRect& r) { return r.x2 <= r.x1; });

  const double max_area = kMaxAreaShare * w * h;
  const HeightCaps caps(h, image_like);
  // This runs before the merge so that an oversized rect cannot swallow its neighbours and take
  // them along when it is dropped.
  std::erase_if(candidates, [&](const IRect& r) { return !(area_of(r) < max_area) || !caps.allows(r); });
  // The gap grows with the view: 16 rows at a height of 2400, and 6 for heights below 1050.
  candidates = merge_rects_same_side(candidates, w, std::max(kMinMergeGap, h / kMergeGapDivisor), caps.max_image_h());
  sort_rects_by_position(candidates);
  return final_pass(candidates, caps, max_area);
}

}  // namespace

std::vector<IRect> detect_message_blobs(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  if (too_small(bgr)) return {};
  return detect_once<std::vector<IRect>>("message_blobs", bgr, [&] { return detect_uncached(bgr); });
}

std::vector<IRect> detect_bubble_colour_rects(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  if (too_small(bgr)) return {};
  return detect_once<std::vector<IRect>>("bubble_colour_rects", bgr, [&] { return colour_rects_uncached(bgr); });
}

std::vector<IRect> merge_rects_same_side(const std::vector<IRect>& rects, int img_w, int y_gap,
                                         std::optional<int> max_height) {
  if (rects.empty()) return {};
  const double mid = img_w * 0.5;
  // The side follows the rect's centre, and a centre exactly on the middle counts as right.
  auto right_side = [mid](const IRect& r) { return (r.x1 + r.x2) * 0.5 >= mid; };
  std::vector<IRect> sorted = rects;
  sort_rects_by_position(sorted);
  std::vector<IRect> merged{sorted.front()};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const IRect r = sorted[i];
    // A copy, since push_back may reallocate the list and leave a reference dangling.
    const IRect p = merged.back();
    if (right_side(r) != right_side(p)) {
      // The other side's rect becomes the last entry, so a later piece on the first side can no
      // longer join the block above it.
      merged.push_back(r);
      continue;
    }
    const int ov = std::min(r.x2, p.x2) - std::max(r.x1, p.x1);
    // The narrower width is the measure, kept at 1 or more so that an empty rect cannot cause a
    // division by zero.
    const int mw = std::max(1, std::min(r.x2 - r.x1, p.x2 - p.x1));
    const bool gap_ok = r.y1 <= p.y2 + y_gap;
    const bool overlap_ok = double(ov) / mw >= kMergeOverlap;
    // Either test is enough: spans 20..120 and 80..300 overlap by 40 of 100 and pass, though their
    // centres lie 120 apart with only 50 allowed.
    const bool centre_ok = std::abs((r.x1 + r.x2) / 2.0 - (p.x1 + p.x2) / 2.0) < std::max(kMergeCentreMin, mw * kMergeCentreShare);
    const bool p_tall = p.y2 - p.y1 >= kTallBlock, r_tall = r.y2 - r.y1 >= kTallBlock;
    // Tall blocks must nearly touch to join. With a y_gap of 16, two 30-row pieces 10 rows apart
    // can merge, but a 30-row piece 10 rows from a 90-row block stays separate.
    const bool apart = (p_tall && r_tall && r.y1 > p.y2 + kTallPairGap) ||
                       (p_tall != r_tall && r.y1 > p.y2 + kTallShortGap) || !(gap_ok && (overlap_ok || centre_ok));
    const int top = std::min(r.y1, p.y1), bottom = std::max(r.y2, p.y2);
    // A rect refused for height starts a new entry, and the pieces after it are compared with that
    // one.
    if (apart || (max_height && bottom - top > *max_height)) {
      merged.push_back(r);
      continue;
    }
    merged.back() = {std::min(r.x1, p.x1), top, std::max(r.x2, p.x2), bottom};
  }
  return merged;
}

}  // namespace kx::chatlens
