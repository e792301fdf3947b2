#include "chatlens/borrowed/_flat_ocr_rows_look_like_file_card.hpp"

#include <algorithm>

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

bool flat_ocr_rows_look_like_file_card(const std::vector<py::Text>& texts) {
  if (texts.empty()) return false;
  const bool has_name = std::any_of(texts.begin(), texts.end(), [](const py::Text& t) {
    return k::FILE_EXT_RE.found_in(t) || looks_like_filename(t);
  });
  const bool has_size = std::any_of(texts.begin(), texts.end(), [](const py::Text& t) { return is_file_size_token(t); });
  if (has_name && has_size) return true;
  return has_name && texts.size() <= 4;
}

}  // namespace kx::chatlens
