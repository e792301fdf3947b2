/*
 * Joins the non-empty texts with spaces and drops icon tokens: "W", "report.docx", "12K" become
 * "report.docx 12K", and tokens alone give an empty string.
 */
#include "chatlens/borrowed/_flat_ocr_join_file_card_texts.hpp"

#include "chatlens/borrowed/_flat_ocr_is_file_icon_token.hpp"

namespace kx::chatlens {

py::Text flat_ocr_join_file_card_texts(const std::vector<py::Text>& texts) {
  std::vector<py::Text> kept;
  for (const py::Text& text : texts) {
    py::Text t = py::strip(text);
    if (!t.empty() && !flat_ocr_is_file_icon_token(t)) kept.push_back(std::move(t));
  }
  return py::strip(py::join(U" ", kept));
}

}  // namespace kx::chatlens
