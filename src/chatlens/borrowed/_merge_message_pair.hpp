// Two items of one bubble (upper `prev`, lower `cur`) as one new item: one
// text, the union rect, one class, kind, side and aid, the extras of both.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

PseudoItem merge_message_pair(const PseudoItem& prev, const PseudoItem& cur);

}  // namespace kx::chatlens
