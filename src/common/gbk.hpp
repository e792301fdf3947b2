// GBK (code page 936) text as code points, bytes that do not decode left
// out (Python's bytes.decode("gbk", "ignore")).
#pragma once

#include <string_view>

#include "common/pysem/text.hpp"

namespace kx {

kx::py::Text decode_gbk_ignoring_errors(std::string_view bytes);

}  // namespace kx
