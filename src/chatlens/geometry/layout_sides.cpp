#include "chatlens/geometry/layout_sides.hpp"

#include "chatlens/items/item_rules.hpp"
#include "chatlens/layout/columns.hpp"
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

PseudoItem with_layout_side(const PseudoItem& it, IPoint origin, int img_w) {
  const Text kind = it.kind.empty() ? Text(U"message") : it.kind;
  const Text text = stripped_name(it);
  if (kind == U"message" && reads_as_time(text)) return row_item(it, Text(kRowClass), Text(), Text(U"time"));
  if (kind == U"time") return row_item(it, class_or_row_class(it), Text(), Text(U"time"));
  if (kind == U"system") return row_item(it, class_or_row_class(it), Text(U"center"), Text(U"system"));
  PseudoItem out = it;
  out.side = layout_side_from_rect(it.rect, origin_point(origin), img_w, kind);
  out.kind = kind;
  if (out.side != U"left") out.extras.erase("sender");
  return out;
}

}  // namespace

std::optional<ItemSlots> normalize_layout_sides_slots(const Items& items, IPoint origin, int img_w) {
  if (img_w <= 0) return std::nullopt;
  ItemSlots out;
  out.reserve(items.size());
  for (const PseudoItem& it : items) out.emplace_back(with_layout_side(it, origin, img_w));
  return out;
}

Items normalize_layout_sides(const Items& items, IPoint origin, int img_w) {
  const auto slots = normalize_layout_sides_slots(items, origin, img_w);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens
