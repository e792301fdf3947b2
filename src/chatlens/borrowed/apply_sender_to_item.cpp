/*
 * Returns no item, changed or unchanged; its one statement calls not_built_yet with the name.
 */
#include "chatlens/borrowed/apply_sender_to_item.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

PseudoItem apply_sender_to_item(const PseudoItem&) { not_built_yet("_apply_sender_to_item"); }

}  // namespace kx::chatlens
