/*
 * Resolves slots against the input list they were made from, and orders items by top edge, then
 * left edge. An index slot has meaning only with that same list, which must keep its order until
 * the slots are materialised into copies.
 */
#include "chatlens/items/item_slots.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kx::chatlens {
namespace {

bool above_or_left_of(const PseudoItem& a, const PseudoItem& b) {
  if (a.rect.y1 != b.rect.y1) return a.rect.y1 < b.rect.y1;
  return a.rect.x1 < b.rect.x1;
}

}  // namespace

const PseudoItem& slot_item(const ItemSlot& slot, const Items& input) {
  // An index past the end throws. The returned reference points into the input or the slot itself,
  // so both must outlive it.
  if (const auto* index = std::get_if<std::size_t>(&slot)) return input.at(*index);
  return std::get<PseudoItem>(slot);
}

Items materialize_slots(const ItemSlots& slots, const Items& input) {
  Items out;
  out.reserve(slots.size());
  for (const auto& slot : slots) out.push_back(slot_item(slot, input));
  return out;
}

std::vector<std::size_t> position_order(const Items& items) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return above_or_left_of(items[a], items[b]); });
  return order;
}

void sort_items_by_position(Items& items) {
  std::stable_sort(items.begin(), items.end(), above_or_left_of);
}

void sort_slots_by_position(ItemSlots& slots, const Items& input) {
  // Only the slots move; the input stays put, so their indices remain valid.
  std::stable_sort(slots.begin(), slots.end(), [&](const ItemSlot& a, const ItemSlot& b) {
    return above_or_left_of(slot_item(a, input), slot_item(b, input));
  });
}

}  // namespace kx::chatlens
