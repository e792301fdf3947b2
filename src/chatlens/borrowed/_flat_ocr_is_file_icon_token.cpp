/*
 * Matches the whole stripped text against icon letters and document-type words; upper-casing makes
 * "pdf" equal "PDF", while "PDF file" does not match.
 */
#include "chatlens/borrowed/_flat_ocr_is_file_icon_token.hpp"

#include <array>

namespace kx::chatlens {

bool flat_ocr_is_file_icon_token(py::TextView text) {
  static const std::array<py::TextView, 9> kTokens{U"W", U"X", U"P", U"PDF", U"DOC", U"DOCX", U"XLS", U"PPT", U"PPTX"};
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  if (t.size() == 1 && py::contains(U"WXPwxp", t)) return true;
  const py::Text up = py::upper(t);
  for (py::TextView tok : kTokens)
    if (up == tok) return true;
  return false;
}

}  // namespace kx::chatlens
