// How trustworthy an OCR reading looks: 2.0 per CJK character plus 0.25 per
// character of the stripped text.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

double message_text_quality(py::TextView text);

}  // namespace kx::chatlens
