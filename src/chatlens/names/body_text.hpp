// What a message's body finally reads: white space and known OCR
// misreadings repaired, a quality score of a reading, the better of two
// readings of one bubble, and a crop reading cleaned of a nickname row.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text fix_message_body_ocr(py::TextView text);
double message_text_quality(py::TextView text);
// `original` is the item's own reading, `crop` the competing one; ties go
// to `original`.  The result is the cleaned form of one of them.
py::Text pick_better_message_text(py::TextView original, py::TextView crop);
py::Text clean_crop_message_text(py::TextView text);
// A reading that stops at a comma, a colon or 时候 ("when"): cut short.
bool ends_mid_sentence(py::TextView s);

}  // namespace kx::chatlens
