// What an item pass made of the list it was given.
//
// A pass either returns the given list itself, or a new list in which each
// entry is a given item passed through untouched (by its position) or a new
// item.  Callers that hold items by identity (the Python binding) keep their
// own objects for the entries passed through; C++ callers take `to_items`.
#pragma once

#include <cstddef>
#include <vector>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class PassResult {
 public:
  using Entry = ItemSlot;

  // The pass returns the list it was given, as it is.
  static PassResult given_list() {
    PassResult r;
    r.given_list_ = true;
    return r;
  }

  void keep(std::size_t position) { entries_.emplace_back(position); }
  void add(PseudoItem item) { entries_.emplace_back(std::move(item)); }

  bool is_given_list() const { return given_list_; }
  const ItemSlots& entries() const { return entries_; }

  // The item an entry stands for.
  static const PseudoItem& item_of(const Entry& e, const Items& given) { return slot_item(e, given); }

  // Stable sort of the entries by (rect top, rect left).
  void sort_top_left(const Items& given);

  Items to_items(const Items& given) const;

  // This pass followed by `next`, which ran on this pass's result.
  PassResult then(const PassResult& next) const;

 private:
  bool given_list_ = false;
  ItemSlots entries_;
};

}  // namespace kx::chatlens
