// Nickname tokens that OCR glued into a message Name.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// The Name without its nickname tokens, words joined by single blanks.
py::Text strip_embedded_sender_tokens_from_name(py::TextView name);

}  // namespace kx::chatlens
