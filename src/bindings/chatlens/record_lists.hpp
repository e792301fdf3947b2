// Lists of the analyser's records at the binding boundary, converted once
// per call while keeping the caller's own Python objects: a pass that hands
// an item or box through unchanged gives back that very object, and passes
// that change the caller's list do so in place.
#pragma once

#include <vector>

#include "bindings/chatlens/record_casters.hpp"
#include "chatlens/items/item_slots.hpp"
#include "chatlens/intake/region_boxes.hpp"

namespace kx::bind::chatlens {

struct PyBoxes {
  std::vector<pyb::object> objects;
  kx::chatlens::Boxes boxes;
};
// A sequence of boxes, or None for none; a box whose text is None reads as
// the empty text.
PyBoxes load_boxes(pyb::handle seq);
// The caller's box objects at `indices`, as a new list.
pyb::list box_objects(const PyBoxes& boxes, const kx::chatlens::BoxIndices& indices);

struct PyItems {
  std::vector<pyb::object> objects;
  kx::chatlens::Items items;
};
PyItems load_items(pyb::handle seq);
// The list object a pass changes in place; anything else is a TypeError.
pyb::list require_list(pyb::handle obj, const char* what);

// A pass's result: the caller's objects for handed-through items, new
// records for new ones.
pyb::list slots_to_list(const kx::chatlens::ItemSlots& slots, const PyItems& input);
// New records for items[from:], appended to `target`.
void append_new_items(pyb::list target, const kx::chatlens::Items& items, std::size_t from);
// `target` refilled in place: the caller's objects then the new items of
// `items` (from input.objects.size() on), in the order `order` gives.
void refill_in_order(pyb::list target, const PyItems& input, const kx::chatlens::Items& items,
                     const std::vector<std::size_t>& order);
// Writes what a pass changed in items[:n] of the caller's list back into
// those objects' fields.
void write_back_changed_fields(const PyItems& input, const kx::chatlens::Items& items);

}  // namespace kx::bind::chatlens
