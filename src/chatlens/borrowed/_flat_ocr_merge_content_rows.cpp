/*
 * Walks the rows in order and folds each unbroken run of one message role into a single row. Other
 * roles pass through unchanged and end a run, so messages on either side of them stay apart. A run
 * that looks like a file card is joined as one; the others go to the quote formatter.
 */
#include "chatlens/borrowed/_flat_ocr_merge_content_rows.hpp"

#include <algorithm>

#include "chatlens/borrowed/_flat_ocr_format_quote_group.hpp"
#include "chatlens/borrowed/_flat_ocr_join_file_card_texts.hpp"
#include "chatlens/borrowed/_flat_ocr_rows_look_like_file_card.hpp"
#include "chatlens/borrowed/_flat_ocr_union_boxes.hpp"

namespace kx::chatlens {

ContentRows flat_ocr_merge_content_rows(const ContentRows& rows) {
  ContentRows out;
  std::size_t i = 0;
  while (i < rows.size()) {
    const py::Text& role = std::get<2>(rows[i]);
    if (role != U"message" && role != U"message_right") {
      out.push_back(rows[i++]);
      continue;
    }
    std::size_t j = i;
    while (j < rows.size() && std::get<2>(rows[j]) == role) ++j;
    const ContentRows run(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(j));
    std::vector<py::Text> texts;
    Boxes boxes;
    double score = std::get<0>(run.front()).score;
    for (const ContentRow& r : run) {
      py::Text t = py::strip(std::get<1>(r));
      if (!t.empty()) texts.push_back(t);
      // Blank rows add no text, but their boxes and scores still count.
      boxes.push_back(std::get<0>(r));
      score = std::min(score, std::get<0>(r).score);
    }
    // If the card join leaves nothing, joined stays empty and the run is formatted as ordinary
    // text.
    py::Text joined = flat_ocr_rows_look_like_file_card(texts) ? flat_ocr_join_file_card_texts(texts) : py::Text();
    if (!joined.empty())
      out.emplace_back(flat_ocr_union_boxes(boxes, joined, score), joined, role);
    else
      out.push_back(flat_ocr_format_quote_group(run));
    i = j;
  }
  return out;
}

}  // namespace kx::chatlens
