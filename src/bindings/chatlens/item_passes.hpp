// Item passes bound so that the caller keeps its own objects: an item that
// a pass passes through comes back as the very object given, and a pass
// that returns the list it was given returns the caller's list itself.
#pragma once

#include <vector>

#include "bindings/chatlens/loose_args.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/items/pass_result.hpp"

namespace kx::bind::chatlens {

// The caller's sequence (None counts as empty) and its item objects with
// their C++ values.
struct GivenItems : PyItems {
  pyb::object list;
};

GivenItems load_given_items(pyb::handle items);
GivenItems load_given_item(pyb::handle item);  // one item, as a list of one
pyb::object to_python(const kx::chatlens::PassResult& result, const GivenItems& given);

// Binds a pass `PassResult f(const Items&, Rest...)` as a module function
// taking the items first; the other parameters convert as `loose` does.
template <class... Rest>
auto item_pass(kx::chatlens::PassResult (*fn)(const kx::chatlens::Items&, Rest...)) {
  return [fn](pyb::object items, typename LooseOf<Rest>::type... rest) -> pyb::object {
    const GivenItems given = load_given_items(items);
    return to_python(fn(given.items, LooseOf<Rest>::get(rest)...), given);
  };
}

}  // namespace kx::bind::chatlens
