// A file card in the OCR lines: the file name with its extension, the size,
// and the document icon's letter.  Its lines are neither a picture's print
// nor several messages; they join into one file text.
#pragma once

#include <vector>

#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

// W, X or P alone (either case), or one of the document words PDF, DOC,
// DOCX, XLS, PPT, PPTX in any case.
bool flat_ocr_is_file_icon_token(TextView text);

// The stripped non-empty texts, in order.
std::vector<Text> flat_ocr_row_texts(const std::vector<Text>& texts);

// A file name and a size, or a file name among at most four texts.
bool flat_ocr_rows_look_like_file_card(const std::vector<Text>& texts);
template <class Rows>
bool rows_look_like_file_card(const Rows& rows) {
  return flat_ocr_rows_look_like_file_card(texts_of_rows(rows));
}

// The card's text: the non-empty texts without icon tokens, joined by blanks.
Text flat_ocr_join_file_card_texts(const std::vector<Text>& texts);

}  // namespace kx::chatlens
