/*
 * Two separate passes correct media items, measuring in image-local coordinates and converting
 * back through the origin. The first recomputes sides, grows small left fragments to textured
 * blocks, letting a block serve one item only, and then drops larger duplicates. The second widens
 * narrow left items to the right edge of the bubble column, inferred from messages and OCR boxes,
 * or, given usable pixels, to the columns the picture fills. Items of other kinds pass through
 * both unchanged.
 */
#include "chatlens/repairs/media_rects.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/geometry/media_column.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kSmallMediaArea = 9000;      // below this a media item may be a fragment
constexpr double kParentColumnSlack = 12;
constexpr double kParentMaxGrowth = 2.2;      // a parent this much larger must overlap the item
constexpr double kParentMinIou = 0.25;
constexpr double kParentTallerShare = 1.35;
constexpr double kParentHeightTakeShare = 1.18;
constexpr double kDuplicateIou = 0.2;
constexpr double kDuplicateLeftShare = 0.48;
constexpr double kBubbleColumnSlack = 16;
constexpr double kBubbleEdgeMargin = 10;
constexpr double kBubbleColumnMaxShare = 0.52;
constexpr double kBubbleColumnDefaultShare = 0.48;
constexpr double kWideMediaShare = 0.38;
constexpr double kReachesColumnSlack = 6;

// The size comes from the truncated corners, so the right and bottom edges land on whole pixels
// too; an inverted rect gets size 0 instead of a negative one.
cv::Rect local_cv_rect(const FRect& l) {
  const int x1 = static_cast<int>(l.x1), y1 = static_cast<int>(l.y1);
  return {x1, y1, std::max(0, static_cast<int>(l.x2) - x1), std::max(0, static_cast<int>(l.y2) - y1)};
}

using UsedParents = std::set<std::tuple<int, int, int, int>>;

std::tuple<int, int, int, int> parent_key(const IRect& p) { return {p.x1, p.y1, p.x2, p.y2}; }

// The best textured block in the item's band at the left column, unused so far.
std::optional<IRect> find_parent_block(const std::vector<IRect>& parents, const FRect& local, double left_max,
                                       const UsedParents& used) {
  // The height is held to at least 1 so that the limits derived from it stay positive for an empty
  // rect.
  const double cy = (local.y1 + local.y2) / 2, h = std::max(local.y2 - local.y1, 1.0);
  std::optional<IRect> best;
  double best_score = -1.0;
  for (const IRect& p : parents) {
    const double pcy = (p.y1 + p.y2) / 2.0;
    if (p.x1 > left_max + kParentColumnSlack) continue;
    if (!parent_aligns_with_media_item(to_frect(p), local.y1, local.y2)) continue;
    // The centres may differ by 72 pixels for items up to about 130 high; above that 0.55 of the
    // height takes over, for instance 110 at a height of 200.
    if (std::abs(pcy - cy) > std::max(0.55 * h, 72.0)) continue;
    if (p.y2 - p.y1 > kParentTallerShare * h || used.count(parent_key(p))) continue;
    // Area dominates and distance is a mild penalty: a 100 by 80 block, 10 pixels off at the left
    // edge and 5 at the centre, scores 8000 - 30 - 10 = 7960. On a tie the earlier block stays.
    const double score =
        double(p.x2 - p.x1) * (p.y2 - p.y1) - 3.0 * std::abs(p.x1 - local.x1) - 2.0 * std::abs(pcy - cy);
    if (score > best_score) {
      best = p;
      best_score = score;
    }
  }
  return best;
}

// The item's local rect grown to its parent block, or nullopt when the
// parent is much larger and barely overlaps it.
// A picture that holds its own print (a sticker's word under its drawing)
// keeps the rows of its print: it grows to the parent, never shrinks to it.
std::optional<FRect> grown_to_parent(const FRect& local, const IRect& p, double area, bool own_print) {
  const double parea = std::max(double(p.x2 - p.x1) * (p.y2 - p.y1), 1.0);
  // For an item of area 4000, a block of 10000 is 2.5 times as large and is refused unless their
  // IoU reaches 0.25.
  if (parea > kParentMaxGrowth * area && rect_iou_t(local, to_frect(p)) < kParentMinIou) return std::nullopt;
  const double h = local.y2 - local.y1;
  // For an item 100 high, a block 110 high also supplies the rows, while one 130 high only widens
  // the item. Without own print the block's rows replace the item's even where they are shorter.
  const bool take_height = p.y2 - p.y1 <= kParentHeightTakeShare * h;
  if (take_height && own_print)
    return FRect{std::min<double>(p.x1, local.x1), std::min<double>(p.y1, local.y1), std::max<double>(p.x2, local.x2),
                 std::max<double>(p.y2, local.y2)};
  return FRect{std::min<double>(p.x1, local.x1), take_height ? p.y1 : local.y1, std::max<double>(p.x2, local.x2),
               take_height ? p.y2 : local.y2};
}

PseudoItem refined_media_item(const PseudoItem& it, const std::vector<IRect>& parents, FPoint origin, double img_w,
                              UsedParents& used) {
  const double left_max = left_message_edge_max(img_w);
  const FRect local = rect_to_local(it.rect, origin);
  PseudoItem out = it;
  out.side = media_side_from_x((local.x1 + local.x2) / 2, static_cast<int>(img_w), local.x1, local.x2);
  // Both conditions are needed: an item no longer classed as left that still starts within the
  // left edge limit keeps its sender.
  if (!extras_sender(it).empty() && out.side != U"left" && local.x1 > left_max) out.extras.erase("sender");
  const double area = bbox_area(it.rect);
  // The new side applies to media of any size, but only small left items go on to look for a
  // block.
  if (out.side != U"left" || area >= kSmallMediaArea) return out;
  const auto parent = find_parent_block(parents, local, left_max, used);
  if (!parent) return out;
  if (const auto grown = grown_to_parent(local, *parent, area, holds_own_print(it))) {
    out.rect = to_abs_rect(std::trunc(grown->x1), std::trunc(grown->y1), std::trunc(grown->x2),
                           std::trunc(grown->y2), origin);
    // A block is marked as used only once the growth is accepted, so one that was refused stays
    // open to later items.
    used.insert(parent_key(*parent));
    out.side = U"left";
  }
  return out;
}

// A left media item larger than another whose centre lies inside it and
// that overlaps it enough is the same picture seen twice.
bool is_larger_duplicate(const PseudoItem& a, const PseudoItem& b, FPoint origin, double img_w) {
  // Sizes are not compared here; the caller passes only pairs in which `b` has the strictly
  // smaller area.
  const FRect la = rect_to_local(a.rect, origin), lb = rect_to_local(b.rect, origin);
  const double acx = (la.x1 + la.x2) / 2, acy = (la.y1 + la.y2) / 2, bcx = (lb.x1 + lb.x2) / 2;
  const bool centre_inside = lb.x1 <= acx && acx <= lb.x2 && lb.y1 <= acy && acy <= lb.y2;
  return centre_inside && rect_iou_t(la, lb) >= kDuplicateIou && acx < kDuplicateLeftShare * img_w &&
         bcx < kDuplicateLeftShare * img_w;
}

Items without_larger_duplicates(const Items& out, FPoint origin, double img_w) {
  const std::vector<std::size_t> media = positions_where(out, is_media_item);
  if (media.size() <= 1) return out;
  std::set<std::size_t> drop;
  for (std::size_t i : media) {
    for (std::size_t j : media) {
      // The strict area test means that two items can never drop each other, and equal areas both
      // stay. An item already dropped no longer counts as evidence against another. For example, a
      // 60 by 60 rect centred in a 100 by 100 one has an IoU of 0.36, so the larger goes if both
      // centres lie in the left column.
      if (i == j || drop.count(j) || bbox_area(out[j].rect) >= bbox_area(out[i].rect)) continue;
      if (is_larger_duplicate(out[i], out[j], origin, img_w)) drop.insert(i);
    }
  }
  return without_positions(out, drop);
}

}  // namespace

bool parent_aligns_with_media_item(FRect parent, double ly1, double ly2) {
  const double h = std::max(ly2 - ly1, 1.0);
  const double overlap = std::min(ly2, parent.y2) - std::max(ly1, parent.y1);
  // For an item 100 high, 12 pixels of shared rows are enough; below a height of about 67 the
  // floor of 8 applies.
  if (overlap >= std::max(0.12 * h, 8.0)) return true;
  // A smaller overlap comes out as a negative or tiny gap and passes as well, so in effect only a
  // real distance rejects: over 45 pixels at a height of 100.
  const double gap = parent.y2 <= ly1 + 1 ? ly1 - parent.y2 : parent.y1 - ly2;
  return gap <= std::max(0.45 * h, 36.0);
}

Items refine_left_media_rects(const Items& items, const cv::Mat& image_bgr, FPoint origin, double img_w,
                              const std::vector<IRect>& image_like) {
  AnalysisContext ctx(image_bgr);
  return refine_left_media_rects(items, ctx, origin, img_w, image_like);
}

Items refine_left_media_rects(const Items& items, AnalysisContext& ctx, FPoint origin, double img_w,
                              const std::vector<IRect>& image_like) {
  if (!ctx.has_image() || img_w <= 0) return items;
  const std::vector<IRect>& parents = image_like.empty() ? ctx.image_like_rects() : image_like;
  // Without any blocks the whole pass is skipped, including the side correction and the duplicate
  // check.
  if (parents.empty()) return items;
  // The set is shared by the whole run, so where two fragments want the same block the earlier
  // item in the list gets it.
  UsedParents used;
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) out.push_back(is_media_item(it) ? refined_media_item(it, parents, origin, img_w, used) : it);
  return without_larger_duplicates(out, origin, img_w);
}

double infer_left_bubble_right_x(const Items& items, const Boxes& boxes, FPoint origin, double img_w) {
  const double limit = chat_left_edge_max(img_w) + kBubbleColumnSlack;
  std::vector<double> xs;
  for (const auto& it : items) {
    if (it.kind != U"message" || !(it.side == U"left" || it.side.empty())) continue;
    // Item rects are in screen coordinates and must be converted first; the OCR boxes further down
    // are already local.
    const FRect local = rect_to_local(it.rect, origin);
    if (local.x1 <= limit) xs.push_back(local.x2);
  }
  for (const auto& b : boxes)
    if (ocr_box_in_left_column(b, img_w)) xs.push_back(b.x2);
  if (xs.empty()) return kBubbleColumnDefaultShare * img_w;
  // At a width of 1000, a furthest right edge of 430 gives 440, while 515 would give 525 and is
  // capped at 520. The cap keeps one overlong line from pushing the column across the page.
  return std::min(*std::max_element(xs.begin(), xs.end()) + kBubbleEdgeMargin, kBubbleColumnMaxShare * img_w);
}

Items expand_narrow_left_media_rects(const Items& items, FPoint origin, double img_w, const Boxes& boxes) {
  return expand_narrow_left_media_rects(items, origin, img_w, boxes, cv::Mat());
}

Items expand_narrow_left_media_rects(const Items& items, FPoint origin, double img_w, const Boxes& boxes,
                                     const cv::Mat& image_bgr) {
  if (img_w <= 0) return items;
  // Pixels are used only as 8-bit, three-channel data; any other image falls back to the widening
  // by column alone.
  const bool pixels = !image_bgr.empty() && image_bgr.type() == CV_8UC3;
  const PageLook look = pixels ? look_for(image_bgr) : PageLook();
  const double right_x = infer_left_bubble_right_x(items, boxes, origin, img_w);
  const double min_w = kWideMediaShare * img_w;
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    const FRect l = rect_to_local(it.rect, origin);
    // Besides items that are not left media, those already 0.38 of the page wide, or ending within
    // 6 pixels of the column's right edge, keep their rect.
    if (!is_media_item(it) || it.side != U"left" || l.x2 - l.x1 >= min_w || l.x2 >= right_x - kReachesColumnSlack) {
      out.push_back(it);
      continue;
    }
    PseudoItem widened = it;
    // The min and max ensure that this estimate only ever extends the item, on either side.
    double nx1 = std::min(chat_left_edge_max(img_w), l.x1), nx2 = std::max(right_x, l.x2);
    if (pixels) {
      // A narrow picture (a portrait one) keeps its own width: it grows
      // over the columns it fills, never over the background beside it.
      const cv::Rect own = grown_to_own_columns(image_bgr, look, local_cv_rect(l), 0, static_cast<int>(nx2));
      // Both estimated edges are replaced here, so with pixels the column's left edge has no say
      // in the result.
      nx1 = own.x;
      nx2 = own.x + own.width;
    }
    widened.rect = to_abs_rect(std::trunc(nx1), std::trunc(l.y1), std::trunc(nx2), std::trunc(l.y2), origin);
    out.push_back(std::move(widened));
  }
  return out;
}

}  // namespace kx::chatlens
