/*
 * Counts a block's lines that look like parts of a file card.
 */
#include "chatlens/borrowed/_file_signal_count.hpp"

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

int file_signal_count(const Boxes& text_boxes) {
  int n = 0;
  for (const OcrBox& b : text_boxes) {
    const Text t = py::strip(b.text);
    if (t.empty()) continue;
    // A line adds one however many tests it meets, such as a name and a size together.
    if (k::FILE_EXT_RE.found_in(t) || is_file_size_token(t) || looks_like_filename(t)) ++n;
  }
  return n;
}

}  // namespace kx::chatlens
