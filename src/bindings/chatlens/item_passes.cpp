/*
 * Loads the caller's items into matching lists of Python objects and C++ values, runs nothing
 * itself, and maps a pass's result back through those lists.
 */
#include "bindings/chatlens/item_passes.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

GivenItems load_given_items(pyb::handle items) {
  GivenItems given;
  given.list = pyb::reinterpret_borrow<pyb::object>(items);
  // None stays in `list` while both vectors are empty, so a pass that returns its input hands None
  // back.
  if (items.is_none()) return given;
  for (pyb::handle obj : pyb::iter(items)) {
    given.objects.push_back(pyb::reinterpret_borrow<pyb::object>(obj));
    given.items.push_back(obj.cast<kc::PseudoItem>());
  }
  return given;
}

GivenItems load_given_item(pyb::handle item) {
  GivenItems given;
  given.objects.push_back(pyb::reinterpret_borrow<pyb::object>(item));
  given.items.push_back(item.cast<kc::PseudoItem>());
  given.list = pyb::list();
  given.list.attr("append")(item);
  return given;
}

pyb::object to_python(const kc::PassResult& result, const GivenItems& given) {
  if (result.is_given_list()) return given.list;
  return slots_to_list(result.entries(), given);
}

}  // namespace kx::bind::chatlens
