#include "chatlens/cropocr/row_coverage.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/text/text_forms.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinCropSide = 8;          // px: the crop reader reads nothing smaller
constexpr int kInkContrast = 64;         // a grey level this far from the fill's marks ink
constexpr int kRowPad = 3;               // px a glyph's soft edge may reach beyond its row's box
constexpr int kStrayInkPixels = 4;       // uncovered ink pixels taken for noise

// A pixel's grey level (ITU-R 601 weights, in thousandths) of blue, green,
// red: 0..255.
int grey_level(const cv::Vec3b& px) { return (114 * px[0] + 587 * px[1] + 299 * px[2]) / 1000; }

// The region's grey levels, one byte a pixel, and how many pixels show
// each level.
struct GreyLevels {
  cv::Mat grey;
  std::array<std::size_t, 256> count{};
};

GreyLevels grey_levels(const cv::Mat& crop) {
  GreyLevels levels;
  levels.grey.create(crop.size(), CV_8U);
  for (int y = 0; y < crop.rows; ++y) {
    const auto* px = crop.ptr<cv::Vec3b>(y);
    auto* g = levels.grey.ptr<std::uint8_t>(y);
    for (int x = 0; x < crop.cols; ++x) ++levels.count[g[x] = static_cast<std::uint8_t>(grey_level(px[x]))];
  }
  return levels;
}

// The region's fill: the median grey level (text covers far less than half
// of a bubble or a strip of chat), the upper one of an even count.  Grey
// levels let a bubble's fill (white, green, pale blue) and the chat
// background pass as fill alike.
int fill_grey_level(const GreyLevels& levels) {
  const std::size_t middle = levels.grey.total() / 2;  // the rank of the median, from 0
  std::size_t below = 0;
  for (int level = 0; level < 256; ++level) {
    below += levels.count[static_cast<std::size_t>(level)];
    if (below > middle) return level;
  }
  return 255;
}

bool is_ink(std::uint8_t grey, int fill) { return std::abs(grey - fill) > kInkContrast; }

// Marks in `covered` (crop pixels) the part of the crop that rows read right
// and whose text `held` accepts (blanks removed); any other row leaves its
// marks uncovered.
template <class Held>
void mark_covering_rows(cv::Mat& covered, IRect crop, const Boxes& rows, const Held& held) {
  for (const OcrBox& row : rows) {
    const int x1 = std::max(crop.x1, static_cast<int>(row.x1) - kRowPad);
    const int y1 = std::max(crop.y1, static_cast<int>(row.y1) - kRowPad);
    const int x2 = std::min(crop.x2, static_cast<int>(row.x2) + kRowPad + 1);
    const int y2 = std::min(crop.y2, static_cast<int>(row.y2) + kRowPad + 1);
    if (x2 <= x1 || y2 <= y1) continue;
    const Text own = remove_ws(row.text);
    if (row.score < kCoveringRowScore || own.empty() || !held(row, own)) continue;
    covered(cv::Rect(x1 - crop.x1, y1 - crop.y1, x2 - x1, y2 - y1)).setTo(1);
  }
}

bool spans_columns_of(const OcrBox& row, IRect crop) { return row.x1 < crop.x2 && crop.x1 < row.x2; }

// The rows the crop's top or bottom edge cuts to clearly less than the
// tallest row it holds whole (padded as a covering row is): the crop's text
// reading leaves such a line out.  With no whole row nothing is cut.
std::vector<IRect> rows_cut_by_crop(IRect crop, const Boxes& rows) {
  double tallest = 0.0;
  for (const OcrBox& row : rows)
    if (spans_columns_of(row, crop) && crop.y1 <= row.y1 && row.y2 <= crop.y2)
      tallest = std::max(tallest, row.y2 - row.y1);
  std::vector<IRect> cut;
  for (const OcrBox& row : rows) {
    const double top = std::max<double>(row.y1, crop.y1), bottom = std::min<double>(row.y2, crop.y2);
    const bool crosses_edge = row.y1 < crop.y1 || crop.y2 < row.y2;
    if (!spans_columns_of(row, crop) || !crosses_edge || bottom <= top) continue;
    if (bottom - top < kCutRowHeightShare * tallest)
      cut.push_back({static_cast<int>(row.x1) - kRowPad, static_cast<int>(top) - kRowPad,
                     static_cast<int>(row.x2) + kRowPad + 1, static_cast<int>(bottom) + kRowPad + 1});
  }
  return cut;
}

// Marks in `covered` the part of the crop that `rects` cover.
void mark_rects(cv::Mat& covered, IRect crop, const std::vector<IRect>& rects) {
  for (const IRect& t : rects) {
    const int x1 = std::max(crop.x1, t.x1), y1 = std::max(crop.y1, t.y1);
    const int x2 = std::min(crop.x2, t.x2), y2 = std::min(crop.y2, t.y2);
    if (x2 > x1 && y2 > y1) covered(cv::Rect(x1 - crop.x1, y1 - crop.y1, x2 - x1, y2 - y1)).setTo(1);
  }
}

// Whether every ink pixel of the crop lies in a row `held` accepts or on one
// of `needless` (marks no reading of the crop keeps).
template <class Held>
bool marks_covered(const cv::Mat& bgr, IRect crop, const Boxes& rows, const Held& held,
                   const std::vector<IRect>& needless) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || rows.empty()) return false;
  const IRect r{std::max(0, crop.x1), std::max(0, crop.y1), std::min(bgr.cols, crop.x2), std::min(bgr.rows, crop.y2)};
  if (r.x2 - r.x1 < kMinCropSide || r.y2 - r.y1 < kMinCropSide) return false;
  const GreyLevels levels = grey_levels(bgr(cv::Rect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1)));
  const cv::Mat& grey = levels.grey;
  cv::Mat covered = cv::Mat::zeros(grey.size(), CV_8U);
  mark_covering_rows(covered, r, rows, held);
  mark_rects(covered, r, needless);
  const int fill = fill_grey_level(levels);
  int stray = 0, ink = 0;
  for (int y = 0; y < grey.rows; ++y) {
    const auto* g = grey.ptr<std::uint8_t>(y);
    const auto* cover = covered.ptr<unsigned char>(y);
    for (int x = 0; x < grey.cols; ++x) {
      if (!is_ink(g[x], fill)) continue;
      ++ink;
      if (!cover[x] && ++stray > kStrayInkPixels) return false;
    }
  }
  return ink > 0;
}

// Whether an item reaching over the row's centre holds its text.
bool item_holds_row(const Items& items, IPoint origin, const OcrBox& row, const Text& own) {
  const double cx = row.cx() + origin.x, cy = row.cy() + origin.y;
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    return it.rect.x1 <= cx && cx <= it.rect.x2 && it.rect.y1 <= cy && cy <= it.rect.y2 &&
           py::contains(remove_ws(it.name), own);
  });
}

}  // namespace

bool rows_cover_crop(const cv::Mat& bgr, IRect crop, const Boxes& rows, TextView text) {
  const Text held = remove_ws(text);
  return marks_covered(
      bgr, crop, rows, [&](const OcrBox&, const Text& own) { return py::contains(held, own); },
      rows_cut_by_crop(crop, rows));
}

bool rows_cover_crop(const cv::Mat& bgr, IRect crop, const Boxes& rows, const Items& items, IPoint origin,
                     const std::vector<IRect>& tiles) {
  return marks_covered(
      bgr, crop, rows, [&](const OcrBox& row, const Text& own) { return item_holds_row(items, origin, row, own); },
      tiles);
}

}  // namespace kx::chatlens
