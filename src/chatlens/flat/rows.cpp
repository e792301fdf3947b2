#include "chatlens/flat/rows.hpp"

#include <algorithm>

namespace kx::chatlens {

std::vector<LineText> row_texts_of(const ContentRows& rows) {
  std::vector<LineText> out;
  for (const ContentRow& r : rows) out.push_back(r.text);
  return out;
}

std::vector<LineText> row_texts_of(const PictureTexts& texts) {
  std::vector<LineText> out;
  for (const PictureText& p : texts) out.push_back(p.text);
  return out;
}

std::vector<LineText> row_texts_of(const Boxes& boxes) {
  std::vector<LineText> out;
  for (const OcrBox& b : boxes) out.push_back(b.text);
  return out;
}

void sort_rows_by_position(ContentRows& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ContentRow& a, const ContentRow& b) {
    return a.box.y1 != b.box.y1 ? a.box.y1 < b.box.y1 : a.box.x1 < b.box.x1;
  });
}

}  // namespace kx::chatlens
