// Placeholder until the recovery code lands (raises): a nickname glued to the front of an item's name moved into its extras.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

PseudoItem apply_sender_to_item(const PseudoItem& it);

}  // namespace kx::chatlens
