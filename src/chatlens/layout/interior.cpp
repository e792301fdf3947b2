/*
 * Replaces stacked message items that touch neither message column with one left-side picture item
 * per stack. The items are grouped into runs in the order given, each run of two or more is boxed
 * and padded in local pixels, and the box goes back to screen pixels to take in left-column
 * messages on the same rows. One set of consumed indices, shared by all runs, then decides which
 * original items are dropped before the pictures are appended and the list is sorted. If no run
 * qualifies, the input comes back unchanged.
 */
#include "chatlens/layout/interior.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMaxRunGap = 48;           // px from one line's bottom to the next line's top
constexpr double kPictureLeftPad = 4.0;  // px left of the left column limit
constexpr int kPictureRightPad = 16;
constexpr int kPictureVerticalPad = 8;
constexpr int kMinPictureHeight = 72;
constexpr int kMinPictureWidth = 48;
constexpr int kSwallowRowSlack = 10;
constexpr double kSwallowLeftSlack = 12.0;

// The index marks the item as consumed later; the pointer refers into the caller's list, which has
// to stay unchanged while the runs are in use.
struct Entry {
  std::size_t index;
  const PseudoItem* item;
};
using Run = std::vector<Entry>;


// Interior lines close enough to be one picture's text.  Chat background
// between two lines, the lower on a fill of its own, parts the run: a
// picture covers the rows between its lines, so such lines lie in two
// bubbles (or two pictures).
std::vector<Run> interior_runs(const Items& items, FPoint origin, double img_w, const cv::Mat& image_bgr) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!is_interior_chat_ocr_item(items[i], origin, img_w)) continue;
    const Entry e{i, &items[i]};
    const auto joins_run = [&](const PseudoItem& last) {
      // Only the last item of the latest run is compared, so the items should come top to bottom.
      // After a line ending at y 200, one starting at 248 can still join, while one at 249 opens a
      // new run.
      return e.item->rect.y1 - last.rect.y2 <= kMaxRunGap &&
             !lower_item_in_a_bubble_of_its_own(image_bgr, last, *e.item, origin);
    };
    if (!runs.empty() && joins_run(*runs.back().back().item)) {
      runs.back().push_back(e);
    } else {
      runs.push_back(Run{e});
    }
  }
  return runs;
}

std::size_t entry_count(const std::vector<Run>& runs) {
  std::size_t n = 0;
  for (const auto& r : runs) n += r.size();
  return n;
}

// Smallest and largest of every edge of the run's items.
IRect run_extent(const Run& run) {
  // Taking the minimum and maximum of both edges keeps the extent well ordered even if an item's
  // rect has its edges swapped.
  IRect e = run.front().item->rect;
  int x_lo = std::min(e.x1, e.x2), x_hi = std::max(e.x1, e.x2);
  int y_lo = std::min(e.y1, e.y2), y_hi = std::max(e.y1, e.y2);
  for (const auto& entry : run) {
    const IRect r = entry.item->rect;
    x_lo = std::min({x_lo, r.x1, r.x2});
    x_hi = std::max({x_hi, r.x1, r.x2});
    y_lo = std::min({y_lo, r.y1, r.y2});
    y_hi = std::max({y_hi, r.y1, r.y2});
  }
  return {x_lo, y_lo, x_hi, y_hi};
}

// The run's box made local and padded; the right edge stops at the width.
FRect padded_local_box(IRect extent, FPoint origin, double img_w, int img_h) {
  const int ox = trunc_px(origin.x), oy = trunc_px(origin.y);
  const double left_limit = chat_left_edge_max(img_w);
  // The text starts somewhere inside the picture, so the picture's left edge is taken from the
  // column limit instead: with a limit of 60 and text from 150, the box starts at 56.
  const int lx1 = std::max(trunc_px(std::min(static_cast<double>(extent.x1 - ox), left_limit) - kPictureLeftPad), 0);
  const double lx2 = std::min(static_cast<double>(extent.x2 - ox + kPictureRightPad), img_w);
  const int ly1 = std::max(extent.y1 - oy - kPictureVerticalPad, 0);
  int ly2 = extent.y2 - oy + kPictureVerticalPad;
  // A height of 0 means no screenshot was given, and the bottom edge then stays unclamped.
  if (img_h > 0) ly2 = std::min(ly2, img_h);
  return {double(lx1), double(ly1), lx2, double(ly2)};
}

DynMap picture_extras(const Run& run) {
  DynMap extras;
  extras.set("detector", Dyn(Text(U"interior_ocr_promote")));
  for (const auto& e : run) {
    const Text sender = extras_sender(*e.item);
    // The first item in the run that names a sender gives it to the picture; later names are
    // ignored.
    if (!sender.empty()) {
      extras.set("sender", Dyn(sender));
      break;
    }
  }
  return extras;
}

PseudoItem picture_item(IRect rect, DynMap extras) {
  PseudoItem pic;
  pic.name = U"图片";
  pic.class_name = U"Vodizu::ChatBubbleReferItemView";
  pic.aid = Text(k::BUBBLE_AID);
  // Items on the right side are refused by is_interior_chat_ocr_item, so a run can only stand for
  // a received picture.
  pic.side = U"left";
  pic.rect = rect;
  pic.selected = false;
  pic.kind = U"image";
  pic.extras = std::move(extras);
  return pic;
}

// Left-column message items across the run's rows join the picture.
void swallow_left_messages(IRect& rect, IRect rows, const Items& items, std::set<std::size_t>& consumed,
                           FPoint origin, double img_w) {
  const double left_limit = chat_left_edge_max(img_w);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (consumed.count(i) || it.kind != U"message") continue;
    // Compared with the run's own rows, not with the growing rect, so one swallowed message cannot
    // pull in others further up or down.
    if (it.rect.y1 > rows.y2 + kSwallowRowSlack || it.rect.y2 < rows.y1 - kSwallowRowSlack) continue;
    if (rect_to_local(it.rect, origin).x1 > left_limit + kSwallowLeftSlack) continue;
    rect = {std::min(rect.x1, it.rect.x1), std::min(rect.y1, it.rect.y1), std::max(rect.x2, it.rect.x2),
            std::max(rect.y2, it.rect.y2)};
    consumed.insert(i);
  }
}

}  // namespace

bool is_interior_chat_ocr_item(const PseudoItem& it, FPoint origin, double img_w) {
  if (it.kind != U"message" || it.side == U"right") return false;
  const Text name = stripped_name(it);
  if (name.empty() || name == U"图片" || name == U"[图片]") return false;
  if (is_time_text(name) || is_system_text(name)) return false;
  const FRect local = rect_to_local(it.rect, origin);
  // These tests follow the measured column edges when a scope is open, whereas the picture's left
  // edge and the swallowing use the fixed limit.
  return !is_at_left_message_column(local.x1, local.x2, img_w) &&
         !is_at_right_message_column(local.x1, local.x2, img_w);
}

Items promote_interior_ocr_regions_to_images(const Items& items, FPoint origin, double img_w,
                                             const cv::Mat& image_bgr) {
  if (img_w <= 0) return items;
  const std::vector<Run> runs = interior_runs(items, origin, img_w, image_bgr);
  // A picture needs two lines in one run, so fewer than two interior items overall can never
  // produce one.
  if (entry_count(runs) < 2) return items;
  const int img_h = image_bgr.empty() ? 0 : image_bgr.rows;
  std::set<std::size_t> consumed;
  Items pictures;
  for (const auto& run : runs) {
    if (run.size() < 2) continue;
    const IRect rows = run_extent(run);
    const FRect local = padded_local_box(rows, origin, img_w, img_h);
    if (local.y2 - local.y1 < kMinPictureHeight || local.x2 - local.x1 < kMinPictureWidth) continue;
    IRect rect = to_abs_rect(local.x1, local.y1, local.x2, local.y2, origin);
    swallow_left_messages(rect, rows, items, consumed, origin, img_w);
    pictures.push_back(picture_item(rect, picture_extras(run)));
    // Marked only once the run has become a picture, so the lines of a run skipped above stay in
    // the output as messages.
    for (const auto& e : run) consumed.insert(e.index);
  }
  if (consumed.empty()) return items;
  Items out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!consumed.count(i)) out.push_back(items[i]);
  out.insert(out.end(), pictures.begin(), pictures.end());
  sort_items_top_left(out);
  return out;
}

}  // namespace kx::chatlens
