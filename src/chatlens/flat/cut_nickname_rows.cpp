#include "chatlens/flat/cut_nickname_rows.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/flat/coordinates.hpp"

namespace kx::chatlens {
namespace {

constexpr double kViewEdgeSlack = 1.5;      // px: a row box this near the top edge runs into it
constexpr double kCutRowHeightShare = 0.9;  // a cut row is lower than this share of the other rows' median

bool is_nickname_row(const OcrBox& b) { return flat_ocr_is_at_sender_text(py::strip(b.text)); }

}  // namespace

Boxes flat_ocr_drop_cut_nickname_rows(const Boxes& boxes) {
  std::vector<double> heights;
  for (const OcrBox& b : boxes)
    if (is_nickname_row(b) && b.y1 > kViewEdgeSlack) heights.push_back(b.y2 - b.y1);
  if (heights.empty()) return boxes;
  std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
  const double usual = heights[heights.size() / 2];
  Boxes kept;
  kept.reserve(boxes.size());
  for (const OcrBox& b : boxes) {
    const bool cut = is_nickname_row(b) && b.y1 <= kViewEdgeSlack && b.y2 - b.y1 < kCutRowHeightShare * usual;
    if (!cut) kept.push_back(b);
  }
  return kept;
}

}  // namespace kx::chatlens
