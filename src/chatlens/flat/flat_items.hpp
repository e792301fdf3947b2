// The items the flat tree emits: one maker for every kind, in the bubble
// list's place unless told otherwise.
#pragma once

#include "chatlens/core/records.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {

PseudoItem flat_item(Text name, TextView class_name, TextView kind, TextView side, IRect rect, DynMap extras,
                     TextView aid = k::BUBBLE_AID);

}  // namespace kx::chatlens
