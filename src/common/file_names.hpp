// File names as Windows stores them: the bare name that a proposed or
// archived name comes down to, the device names Windows reserves, and where
// the number of a free name goes.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::files {

// Is `name` a device name that Windows reserves (CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM1-9 and LPT1-9, also with a superscript 1-3), in any
// case, with or without an extension? The device part is what stands before
// the first dot, trailing spaces dropped: "nul.jpg", "Com1.tar.gz" and
// "CON .txt" all name a device.
bool is_reserved_device_name(kx::py::TextView name);

// The bare file name `name` comes down to: what follows its last separator
// ("/" or "\"), its last colon (a drive, or a stream of a file) and with
// trailing dots and spaces dropped, as Windows drops them. Empty when nothing
// is left ("..", "dir/", "C:").
kx::py::Text bare_file_name(kx::py::TextView name);

// Where the number of a free name goes: "<stem><number><suffix>". The
// suffix runs from the last dot, as Python's os.path.splitext finds it (a
// name of leading dots only has none); for a reserved device name from the
// first dot, so that the numbered name names no device. Trailing dots and
// spaces stay at the end of the suffix.
struct NameParts {
  kx::py::Text stem;
  kx::py::Text suffix;
};
NameParts numbering_parts(kx::py::TextView name);

}  // namespace kx::files
