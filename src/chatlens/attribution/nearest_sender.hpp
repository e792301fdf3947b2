// A sender for every received message: the nickname glued to its text, one
// in its top strip, the OCR line right above it, a row or line in the gap
// above it, or the sender row heading its burst, in that order of trust.
#pragma once

#include "chatlens/items/pass_result.hpp"

namespace kx::chatlens {

PassResult assign_nearest_sender_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w);
Items assign_nearest_sender_to_left_items(const Items& items, const Boxes& boxes = {}, FPoint origin = {0.0, 0.0},
                                          int img_w = 0);

}  // namespace kx::chatlens
