// What one flat-tree message slot is, told from its OCR text alone, and the
// merge of a picture with the duration badge printed on or under it.
#pragma once

#include <tuple>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (Name, Class, kind) of the item the client's own tree shows for the text.
using SlotClass = std::tuple<py::Text, py::Text, py::Text>;
SlotClass flat_ocr_classify_text_message(py::TextView text);

// A picture item and the "m:ss" badge item right after it become one video
// item.  The badge must lie on the picture or just below it, within the
// picture's horizontal span; a centred chat time (side "center") is never
// taken for a badge.  Items not merged are handed through unchanged.
ItemSlots flat_ocr_merge_image_with_duration_slots(const Items& items);
Items flat_ocr_merge_image_with_duration(const Items& items);

}  // namespace kx::chatlens
