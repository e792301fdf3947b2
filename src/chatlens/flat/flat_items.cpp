/*
 * Builds one PseudoItem from its parts, moving in the name and extras passed by value and copying
 * the viewed strings into owned text.
 */
#include "chatlens/flat/flat_items.hpp"

#include <utility>

namespace kx::chatlens {

PseudoItem flat_item(Text name, TextView class_name, TextView kind, TextView side, IRect rect, DynMap extras,
                     TextView aid) {
  PseudoItem it;
  it.name = std::move(name);
  it.class_name = Text(class_name);
  it.aid = Text(aid);
  it.side = Text(side);
  it.rect = rect;
  it.kind = Text(kind);
  it.extras = std::move(extras);
  return it;
}

}  // namespace kx::chatlens
