#include "chatlens/geometry/layout_sides.hpp"

#include "chatlens/items/item_rules.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr TextView kRowClass = U"Vodizu::ChatItemView";

PseudoItem row_item(const PseudoItem& it, Text class_name, Text side, Text kind) {
  PseudoItem out;
  out.name = it.name;
  out.class_name = std::move(class_name);
  out.aid = it.aid;
  out.side = std::move(side);
  out.rect = it.rect;
  out.selected = it.selected;
  out.kind = std::move(kind);
  out.extras = it.extras;
  out.extras.erase("sender");
  return out;
}

Text class_or_row_class(const PseudoItem& it) { return it.class_name.empty() ? Text(kRowClass) : it.class_name; }

// Kinds drawn as a bubble beside an avatar, whose side the bubble can tell.
bool is_bubble_kind(TextView kind) { return kind == U"message" || kind == U"voice"; }

// The column rules cannot tell a bubble's side when its span reaches both
// columns or neither: a wide bubble in a narrow window, or a long one whose
// text runs across the middle.  Its fill and the edge it keeps to can.
bool columns_leave_side_open(FRect local, int img_w) {
  return is_at_left_message_column(local.x1, local.x2, img_w) ==
         is_at_right_message_column(local.x1, local.x2, img_w);
}

std::optional<Text> bubble_side(const PseudoItem& it, IPoint origin, int img_w, const cv::Mat& image) {
  if (image.empty()) return std::nullopt;
  const FRect local = rect_to_local(it.rect, origin_point(origin));
  if (!columns_leave_side_open(local, img_w)) return std::nullopt;
  const std::optional<TextBubble> bubble = bubble_around_text(image, truncated_rect(local));
  return bubble ? side_of_text_bubble(*bubble, img_w) : std::nullopt;
}

// A message's text that reads as a time but stands on a side bubble's fill
// is a reply ("0:27"), not a time row.
bool reads_on_side_bubble(const PseudoItem& it, IPoint origin, const cv::Mat& image) {
  if (image.empty()) return false;
  return stands_on_message_fill(image, truncated_rect(rect_to_local(it.rect, origin_point(origin))));
}

PseudoItem with_layout_side(const PseudoItem& it, IPoint origin, int img_w, const cv::Mat& image) {
  const Text kind = it.kind.empty() ? Text(U"message") : it.kind;
  const Text text = stripped_name(it);
  if (kind == U"message" && reads_as_time(text) && !reads_on_side_bubble(it, origin, image))
    return row_item(it, Text(kRowClass), Text(), Text(U"time"));
  if (kind == U"time") return row_item(it, class_or_row_class(it), Text(), Text(U"time"));
  if (kind == U"system") return row_item(it, class_or_row_class(it), Text(U"center"), Text(U"system"));
  PseudoItem out = it;
  const std::optional<Text> by_bubble = is_bubble_kind(kind) ? bubble_side(it, origin, img_w, image) : std::nullopt;
  out.side = by_bubble ? *by_bubble : layout_side_from_rect(it.rect, origin_point(origin), img_w, kind);
  out.kind = kind;
  if (out.side != U"left") out.extras.erase("sender");
  return out;
}

}  // namespace

std::optional<ItemSlots> normalize_layout_sides_slots(const Items& items, IPoint origin, int img_w,
                                                      const cv::Mat& image) {
  if (img_w <= 0) return std::nullopt;
  ItemSlots out;
  out.reserve(items.size());
  for (const PseudoItem& it : items) out.emplace_back(with_layout_side(it, origin, img_w, image));
  return out;
}

Items normalize_layout_sides(const Items& items, IPoint origin, int img_w, const cv::Mat& image) {
  const auto slots = normalize_layout_sides_slots(items, origin, img_w, image);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens
