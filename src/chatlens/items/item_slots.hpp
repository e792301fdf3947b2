// The result of an item-list pass as slots: each slot either hands an input
// item through unchanged (by its index in the input) or holds a new item.
// A C++ caller materialises the slots into a plain list; the binding turns
// them into a Python list that keeps the caller's own objects where the pass
// kept them.  Also the one position order (top, then left) of item lists.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using ItemSlot = std::variant<std::size_t, PseudoItem>;
using ItemSlots = std::vector<ItemSlot>;

// The item a slot stands for.
const PseudoItem& slot_item(const ItemSlot& slot, const Items& input);
Items materialize_slots(const ItemSlots& slots, const Items& input);

// Indices of `items` in ascending (rect y1, rect x1) order; equal keys keep
// their order.
std::vector<std::size_t> position_order(const Items& items);
// The same stable order, applied to the items in place / to slots.
void sort_items_by_position(Items& items);
void sort_slots_by_position(ItemSlots& slots, const Items& input);

}  // namespace kx::chatlens
