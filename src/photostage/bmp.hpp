// A device-independent bitmap (the clipboard's CF_DIB) as a BMP file: the
// 14-byte file header in front of the DIB.
#pragma once

#include <optional>
#include <string>

namespace kx::photostage {

// The BMP file for a DIB; nullopt when the DIB is no sound picture: a
// header that is too short or of an unknown size, a width or height of
// zero, planes other than 1, a bit depth the format does not have, or a
// colour table or pixel bytes that the header promises and the DIB lacks.
std::optional<std::string> bmp_file_of_dib(const std::string& dib);

}  // namespace kx::photostage
