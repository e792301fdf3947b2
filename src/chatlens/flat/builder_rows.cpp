/*
 * Reduces content rows to their bare texts, or orders them top to bottom.
 */
#include "chatlens/flat/builder_rows.hpp"

#include <algorithm>

namespace kx::chatlens {

std::vector<py::Text> content_row_texts(const ContentRows& rows) {
  std::vector<py::Text> out;
  for (const ContentRow& r : rows) {
    py::Text t = py::strip(std::get<1>(r));
    // Blank rows drop out, so indices in out may not match rows.
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

ContentRows sorted_by_position(ContentRows rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ContentRow& a, const ContentRow& b) {
    const OcrBox &p = std::get<0>(a), &q = std::get<0>(b);
    // Exact compare, no tolerance: (x1 10, y1 51) sorts after (x1 90, y1 50).
    return p.y1 != q.y1 ? p.y1 < q.y1 : p.x1 < q.x1;
  });
  return rows;
}

}  // namespace kx::chatlens
