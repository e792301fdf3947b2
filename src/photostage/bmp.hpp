// A device-independent bitmap (the clipboard's CF_DIB) as a BMP file: the
// 14-byte file header in front of the DIB.
#pragma once

#include <optional>
#include <string>

namespace kx::photostage {

// The BMP file for a DIB; nullopt when the DIB's header is not a bitmap
// header (too short or an unknown size).
std::optional<std::string> bmp_file_of_dib(const std::string& dib);

}  // namespace kx::photostage
