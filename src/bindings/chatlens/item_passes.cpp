#include "bindings/chatlens/item_passes.hpp"

#include <variant>

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

GivenItems load_given_items(pyb::handle items) {
  GivenItems given;
  given.list = pyb::reinterpret_borrow<pyb::object>(items);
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
  pyb::list out;
  for (const auto& entry : result.entries()) {
    if (const auto* pos = std::get_if<std::size_t>(&entry)) {
      out.append(given.objects.at(*pos));
    } else {
      out.append(pyb::cast(std::get<kc::PseudoItem>(entry)));
    }
  }
  return out;
}

}  // namespace kx::bind::chatlens
