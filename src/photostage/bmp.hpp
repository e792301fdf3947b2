// A device-independent bitmap (the clipboard's CF_DIB) as a picture file:
// a BMP file (the 14-byte file header in front of the DIB), or, for a DIB
// that carries a whole JPEG or PNG as its pixels, that file itself.
#pragma once

#include <optional>
#include <string>

namespace kx::photostage {

struct PictureFile {
  std::string bytes;
  std::string ext;  // ".bmp", ".jpg" or ".png"
};

// The picture file for a DIB; nullopt when the DIB is no sound picture: a
// header that is too short or of an unknown size, a width or height of
// zero, planes other than 1, a bit depth the format does not have, a
// colour table or pixel bytes that the header promises and the DIB lacks,
// or a JPEG or PNG payload that is no sound file of its kind.
std::optional<PictureFile> picture_file_of_dib(const std::string& dib);

}  // namespace kx::photostage
