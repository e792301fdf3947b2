// Borrowed until the recovery code lands: the short reply at the start of a crop reading.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text extract_short_reply_crop_text(py::TextView text);

}  // namespace kx::chatlens
