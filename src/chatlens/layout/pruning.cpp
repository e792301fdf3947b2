#include "chatlens/layout/pruning.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMediaHitIou = 0.12;
// A text item built from OCR lines starts at its text, this far inside the
// bubble's padding at 100 % (scaled); the bubble's own left edge is what
// sits in the column.
constexpr double kBubbleTextInsetAt100 = 14.0;

bool is_media_kind(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video", U"media"}); }

struct EdgeColumns {
  bool left, right;
};

EdgeColumns edge_columns(const PseudoItem& it, FPoint origin, double img_w) {
  const FRect local = rect_to_local(it.rect, origin);
  return {is_at_left_message_column(local.x1, local.x2, img_w), is_at_right_message_column(local.x1, local.x2, img_w)};
}

bool reads_as_time_or_notice(const Text& name) { return is_time_text(name) || is_system_text(name); }

bool lies_on_media(const PseudoItem& it, const std::vector<const PseudoItem*>& media) {
  return std::any_of(media.begin(), media.end(), [&](const PseudoItem* m) {
    return item_center_inside_rect(to_frect(it.rect), to_frect(m->rect)) || item_rect_iou(it, *m) >= kMediaHitIou;
  });
}

// A notice keeps its place by its text, as a wide centred bar, or, with the
// screenshot, by standing centred on the background whatever it says (a red
// packet taken, the new-messages divider).
bool system_item_survives(const PseudoItem& it, const Text& name, FPoint origin, double img_w, const cv::Mat& bgr) {
  if (is_system_text(name)) return true;
  if (is_centred_row_on_background(bgr, truncated_rect(rect_to_local(it.rect, origin)))) return true;
  const int ox = static_cast<int>(std::trunc(origin.x));
  const double cx = (it.rect.x1 + it.rect.x2) * 0.5 - ox;
  return looks_like_center_system_bar(name, cx, it.rect.x1 - ox, it.rect.x2 - ox, img_w);
}

// Is the item's text inside a bubble whose left edge is in the left column
// (by the width's share or the avatars)?  A quote reply whose bar was found
// in its bubble's pixels is a bubble: it keeps its column where it starts at
// the received bubbles' measured left edge.
bool bubble_at_left_column(const PseudoItem& it, FPoint origin, double img_w) {
  const FRect local = rect_to_local(it.rect, origin);
  const double bubble_x1 = local.x1 - page_look().px(kBubbleTextInsetAt100);
  if (is_at_left_message_column(bubble_x1, local.x2, img_w)) return true;
  return it.extras.get_flag("quote_bar") && starts_at_measured_left_column(bubble_x1);
}

bool keeps_its_column(const PseudoItem& it, FPoint origin, double img_w, const cv::Mat& bgr) {
  if (kind_is_any(it, {U"time", U"image", U"video"})) return true;
  const Text name = stripped_name(it);
  if (it.kind == U"system") return system_item_survives(it, name, origin, img_w, bgr);
  const FRect local = rect_to_local(it.rect, origin);
  if (is_inside_avatar_strip(local.x1, local.x2, img_w)) return false;
  const EdgeColumns col = edge_columns(it, origin, img_w);
  if (it.kind == U"sender") return col.left;
  return reads_as_time_or_notice(name) || col.left || col.right || bubble_at_left_column(it, origin, img_w);
}

// Does the own text item lie in an own bubble (its fill where the bubble meets
// the background left of its text) whose right end, along the item's
// middle row, stands at the right message column?
bool in_own_bubble_at_right_column(const PseudoItem& it, const cv::Mat& bgr, FPoint origin, double img_w) {
  if (bgr.empty() || it.kind != U"message" || it.side != U"right") return false;
  const IRect local = truncated_rect(rect_to_local(it.rect, origin));
  const int y = (local.y1 + local.y2) / 2;
  if (bubble_fill_left_of(bgr, local.x1, y, page_look()) != Fill::kOwn) return false;
  return is_at_right_message_column(local.x1, bubble_right_end(bgr, y, local.x2), img_w);
}

// Does the item's centre lie in another message item's rect (a part of a
// bubble that another item already stands for)?
bool inside_another_message(const PseudoItem& it, const Items& items) {
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& other) {
    return &other != &it && other.kind == U"message" && item_center_inside_rect(to_frect(it.rect), to_frect(other.rect));
  });
}

}  // namespace

bool item_center_inside_rect(FRect item_rect, FRect host_rect) {
  const double cx = (item_rect.x1 + item_rect.x2) * 0.5;
  const double cy = (item_rect.y1 + item_rect.y2) * 0.5;
  return host_rect.x1 <= cx && cx <= host_rect.x2 && host_rect.y1 <= cy && cy <= host_rect.y2;
}

Items prune_mid_media_mislabels(const Items& items, FPoint origin, double img_w) {
  if (img_w <= 0) return items;
  std::vector<const PseudoItem*> media;
  for (const auto& it : items)
    if (is_media_kind(it)) media.push_back(&it);
  if (media.empty()) return items;
  Items out;
  for (const auto& it : items) {
    if (kind_is_any(it, {U"image", U"video"})) {
      out.push_back(it);
      continue;
    }
    const Text name = stripped_name(it);
    if (kind_is_any(it, {U"time", U"system"}) || reads_as_time_or_notice(name)) {
      out.push_back(it);
      continue;
    }
    const EdgeColumns col = edge_columns(it, origin, img_w);
    if (!lies_on_media(it, media) || col.left || col.right) out.push_back(it);
  }
  return out;
}

Items prune_offcolumn_message_items(const Items& items, FPoint origin, double img_w) {
  return prune_offcolumn_items_in_screenshot(items, origin, img_w, cv::Mat());
}

Items prune_offcolumn_items_in_screenshot(const Items& items, FPoint origin, double img_w, const cv::Mat& bgr) {
  if (img_w <= 0) return items;
  Items out;
  for (const auto& it : items)
    if (keeps_its_column(it, origin, img_w, bgr) ||
        (in_own_bubble_at_right_column(it, bgr, origin, img_w) && !inside_another_message(it, items)))
      out.push_back(it);
  return out;
}

}  // namespace kx::chatlens
