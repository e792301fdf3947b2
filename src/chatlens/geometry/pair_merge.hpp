// Two items of one chat bubble (the upper and the one just below it) as
// one new item: one text, the union rect, one class, kind, side and aid,
// and the extras of both.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

PseudoItem merge_message_pair(const PseudoItem& prev, const PseudoItem& cur);

}  // namespace kx::chatlens
