// An item's Name is a file message: a file extension, or a file-name shape.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool is_file_message_name(py::TextView name);

}  // namespace kx::chatlens
