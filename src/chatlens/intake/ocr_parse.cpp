#include "chatlens/intake/ocr_parse.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/pysem/format.hpp"
#include "common/coordinates.hpp"

namespace kx::chatlens {
namespace {

struct Point {
  double x, y;
};

// The text element: None is "", text as it is (a lone surrogate, as from
// bytes decoded with surrogateescape, becomes U+FFFD), a number or flag in
// its ordinary textual form; a container carries no text.
Text row_text(const Dyn& v) {
  if (v.is_none()) return U"";
  if (v.is_str()) return py::replace_surrogates(v.as_str());
  if (v.is_bool()) return py::from_utf8(py::repr_bool(v.as_bool()));
  if (v.is_int()) return py::from_int(v.as_int());
  if (v.is_float()) return py::from_utf8(py::repr_float(v.as_number()));
  return U"";
}

// The score: any real number (flags count as 0 or 1); anything else is 0.0.
double row_score(const DynList& row) {
  if (row.size() < 3) return 0.0;
  const Dyn& v = row[2];
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  if (v.is_number()) return v.as_number();
  return 0.0;
}

// A coordinate: a number, a flag or numeric text; a value that is not a
// finite number, or lies beyond any screen, is a failed conversion.
std::optional<double> coordinate(const Dyn& v) {
  std::optional<double> d;
  if (v.is_bool()) {
    d = v.as_bool() ? 1.0 : 0.0;
  } else if (v.is_number()) {
    d = v.as_number();
  } else if (v.is_str()) {
    d = py::to_float(v.as_str());
  }
  if (d && !usable_coordinate(*d)) return std::nullopt;
  return d;
}

// Every point of the row, or nothing when any point is unreadable.
std::optional<std::vector<Point>> row_points(const Dyn& box_points) {
  if (!box_points.is_list()) return std::nullopt;
  std::vector<Point> points;
  for (const Dyn& p : box_points.as_list()) {
    if (!p.is_list() || p.as_list().size() < 2) return std::nullopt;
    const auto x = coordinate(p.as_list()[0]);
    const auto y = coordinate(p.as_list()[1]);
    if (!x || !y) return std::nullopt;
    points.push_back({*x, *y});
  }
  return points;
}

std::optional<OcrBox> parse_row(const Dyn& row_value) {
  if (!row_value.is_list() || row_value.as_list().size() < 2) return std::nullopt;
  const DynList& row = row_value.as_list();
  Text text = py::strip(row_text(row[1]));
  if (text.empty()) return std::nullopt;
  const auto points = row_points(row[0]);
  if (!points || points->empty()) return std::nullopt;
  OcrBox b;
  b.text = std::move(text);
  b.score = row_score(row);
  b.x1 = b.x2 = points->front().x;
  b.y1 = b.y2 = points->front().y;
  for (const Point& p : *points) {
    b.x1 = std::min(b.x1, p.x);
    b.x2 = std::max(b.x2, p.x);
    b.y1 = std::min(b.y1, p.y);
    b.y2 = std::max(b.y2, p.y);
  }
  return b;
}

}  // namespace

Boxes parse_rapidocr_result(const Dyn& result) {
  Boxes out;
  if (!result.is_list()) return out;
  for (const Dyn& row : result.as_list()) {
    if (auto box = parse_row(row)) out.push_back(std::move(*box));
  }
  std::stable_sort(out.begin(), out.end(), [](const OcrBox& a, const OcrBox& b) {
    return a.cy() != b.cy() ? a.cy() < b.cy() : a.x1 < b.x1;
  });
  return out;
}

}  // namespace kx::chatlens
