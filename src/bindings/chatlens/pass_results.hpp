// What the recovery and geometry bindings share: the capture origin as
// int() reads it, and a pass's result given back as the caller's own
// objects (the very list when the pass had nothing to do, the very items it
// handed through).
#pragma once

#include <numeric>
#include <optional>
#include <vector>

#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/items/item_slots.hpp"

namespace kx::bind::chatlens {

// A capture origin of any two numbers, each truncated toward zero.
inline IPoint truncated_origin(const FPoint& origin) {
  return {static_cast<int>(origin.x), static_cast<int>(origin.y)};
}

// nullopt: the caller's list itself; otherwise a new list of the slots.
inline pyb::object pass_result(pyb::handle items, const PyItems& in,
                               const std::optional<kx::chatlens::ItemSlots>& slots) {
  if (!slots) return pyb::reinterpret_borrow<pyb::object>(items);
  return slots_to_list(*slots, in);
}

// An in-place pass appended items[n:] to the caller's list `target`; when it
// ran to its end the whole list is sorted by position as well.
inline pyb::list refill_in_place(pyb::list target, const PyItems& in, const kx::chatlens::Items& all, bool sorted) {
  if (sorted) {
    refill_in_order(target, in, all, kx::chatlens::position_order(all));
  } else {
    append_new_items(target, all, in.items.size());
  }
  return target;
}

}  // namespace kx::bind::chatlens
