// File names as Windows stores them: the bare name that a proposed or
// archived name comes down to, the safe form of a name that comes from
// outside, the device names Windows reserves, and where the number of a
// free name goes.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/pysem/text.hpp"

namespace kx::files {

// The longest name of one file or folder, in bytes of UTF-8, that every
// file system the files land on keeps: ext4 and tmpfs count 255 bytes,
// NTFS 255 UTF-16 units, which such a name never exceeds.
inline constexpr std::size_t kMostNameBytes = 255;

// Does the path hold a NUL character? Such a path names no file: the
// system would read it only up to the NUL, another path altogether.
bool holds_nul(std::string_view path);

// Characters Windows refuses in a file name: < > : " / \ | ? * and the
// control characters below U+0020.
bool is_forbidden_in_name(char32_t c);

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

// "<stem><mark><suffix>" (the mark is a free name's number, or nothing),
// kept within kMostNameBytes: a name too long loses the end of its stem,
// its suffix kept, or, when the suffix and mark leave no room for a stem,
// the end of stem and suffix together. A cut never splits a character from
// the combining marks, joiners or modifiers that follow it.
kx::py::Text numbered_name(const NameParts& parts, kx::py::TextView mark);

// The safe form of one file or folder name that comes from outside (an
// archive member's part, a proposed name): each character Windows refuses
// becomes "_", trailing dots and spaces go (Windows drops them), and a name
// over kMostNameBytes is cut to fit, its suffix kept (as `numbered_name`).
// Empty when nothing is left ("", ".", "..", ". "). A device name stays as
// it is: each caller gives it a free number.
kx::py::Text safe_file_name(kx::py::TextView name);

}  // namespace kx::files
