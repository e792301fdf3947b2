/*
 * Copies the texts of three kinds of row into plain lists, index for index, and sorts content rows
 * in place by box position.
 */
#include "chatlens/flat/rows.hpp"

#include <algorithm>

namespace kx::chatlens {

std::vector<Text> texts_of_rows(const ContentRows& rows) {
  std::vector<Text> out;
  for (const ContentRow& r : rows) out.push_back(row_text(r));
  return out;
}

std::vector<Text> texts_of_rows(const ImageTexts& texts) {
  std::vector<Text> out;
  for (const ImageText& p : texts) out.push_back(p.second);
  return out;
}

std::vector<Text> texts_of_rows(const Boxes& boxes) {
  std::vector<Text> out;
  for (const OcrBox& b : boxes) out.push_back(b.text);
  return out;
}

void sort_rows_by_position(ContentRows& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ContentRow& a, const ContentRow& b) {
    const OcrBox& ba = row_box(a);
    const OcrBox& bb = row_box(b);
    // y1 is compared exactly, without a tolerance: a row at 100.1 precedes one at 100.4 whatever
    // their x1.
    return ba.y1 != bb.y1 ? ba.y1 < bb.y1 : ba.x1 < bb.x1;
  });
}

}  // namespace kx::chatlens
