// Pictures a DIB may carry whole (BI_JPEG, BI_PNG): whether the bytes are a
// sound JPEG or PNG file, read through their structure without decoding
// the pixels.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kx::photostage {

// The length of the JPEG file at the start of `bytes`, up to and including
// its end marker: SOI, marker segments of sound lengths, a frame header
// with a nonzero size and one to four components, at least one scan whose
// entropy-coded data runs to a marker, and EOI. nullopt for anything else.
std::optional<std::size_t> jpeg_length(std::string_view bytes);

// The length of the PNG file at the start of `bytes`, up to the end of its
// IEND chunk: the signature, IHDR first (13 bytes, nonzero size, a bit
// depth its colour type has, known methods), at least one IDAT, every
// chunk whole with a matching CRC. nullopt for anything else.
std::optional<std::size_t> png_length(std::string_view bytes);

}  // namespace kx::photostage
