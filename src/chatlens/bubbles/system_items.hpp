// Centred notice items: notices in the item list become their own centred
// items, and left-side messages that repeat a notice are dropped.
#pragma once

#include <optional>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A centred notice item (kind "system", side "center", no aid).
PseudoItem make_notice_item(Text name, IRect rect, bool selected = false, DynMap extras = {});

// Every item whose name is a notice becomes a notice item (its extras
// without "sender"); others are handed through.  The centre-bar test sees
// the item's x in screenshot pixels: the screen rect minus `origin`.
ItemSlots normalize_system_messages_slots(const Items& items, int img_w, IPoint origin = {0, 0});
Items normalize_system_messages(const Items& items, int img_w, IPoint origin = {0, 0});

// Fuzzy equality of two notice texts: one holds the other (the shorter one
// with at least 6 characters or half the longer one's length), or both are
// longer than 24 characters and agree in their first 24.
bool system_text_overlap(py::TextView a, py::TextView b);

// Left messages whose text is a notice, or repeats a centred notice within
// 45 px, are dropped.  Without any centred notice in the list nothing is
// dropped and the slots are nullopt: the caller keeps its list itself.
std::optional<ItemSlots> drop_left_system_message_duplicates_slots(const Items& items);
Items drop_left_system_message_duplicates(const Items& items);

}  // namespace kx::chatlens
