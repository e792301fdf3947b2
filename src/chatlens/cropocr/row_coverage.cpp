#include "chatlens/cropocr/row_coverage.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "chatlens/text/text_forms.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinCropSide = 8;          // px: the crop reader reads nothing smaller
constexpr int kInkContrast = 64;         // a channel this far from the fill marks ink
constexpr int kRowPad = 3;               // px a glyph's soft edge may reach beyond its row's box
constexpr int kStrayInkPixels = 4;       // uncovered ink pixels taken for noise

// The region's fill colour: the median of each channel (text covers far
// less than half of a bubble).
std::array<int, 3> fill_colour(const cv::Mat& crop) {
  std::array<std::vector<unsigned char>, 3> channels;
  for (auto& c : channels) c.reserve(static_cast<std::size_t>(crop.total()));
  for (int y = 0; y < crop.rows; ++y) {
    const auto* px = crop.ptr<cv::Vec3b>(y);
    for (int x = 0; x < crop.cols; ++x)
      for (int c = 0; c < 3; ++c) channels[c].push_back(px[x][c]);
  }
  std::array<int, 3> fill{};
  for (int c = 0; c < 3; ++c) {
    auto& v = channels[c];
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    fill[c] = v[v.size() / 2];
  }
  return fill;
}

bool is_ink(const cv::Vec3b& px, const std::array<int, 3>& fill) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(px[c] - fill[c]) > kInkContrast) return true;
  return false;
}

// Marks in `covered` (crop pixels) the part of the crop that rows read right
// and the text holds; any other row leaves its marks uncovered.
void mark_covering_rows(cv::Mat& covered, IRect crop, const Boxes& rows, const Text& held) {
  for (const OcrBox& row : rows) {
    const int x1 = std::max(crop.x1, static_cast<int>(row.x1) - kRowPad);
    const int y1 = std::max(crop.y1, static_cast<int>(row.y1) - kRowPad);
    const int x2 = std::min(crop.x2, static_cast<int>(row.x2) + kRowPad + 1);
    const int y2 = std::min(crop.y2, static_cast<int>(row.y2) + kRowPad + 1);
    if (x2 <= x1 || y2 <= y1) continue;
    const Text own = remove_ws(row.text);
    if (row.score < kCoveringRowScore || own.empty() || !py::contains(held, own)) continue;
    covered(cv::Rect(x1 - crop.x1, y1 - crop.y1, x2 - x1, y2 - y1)).setTo(1);
  }
}

}  // namespace

bool rows_cover_crop(const cv::Mat& bgr, IRect crop, const Boxes& rows, TextView text) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || rows.empty()) return false;
  const IRect r{std::max(0, crop.x1), std::max(0, crop.y1), std::min(bgr.cols, crop.x2), std::min(bgr.rows, crop.y2)};
  if (r.x2 - r.x1 < kMinCropSide || r.y2 - r.y1 < kMinCropSide) return false;
  const cv::Mat region = bgr(cv::Rect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1));
  cv::Mat covered = cv::Mat::zeros(region.size(), CV_8U);
  mark_covering_rows(covered, r, rows, remove_ws(text));
  const std::array<int, 3> fill = fill_colour(region);
  int stray = 0, ink = 0;
  for (int y = 0; y < region.rows; ++y) {
    const auto* px = region.ptr<cv::Vec3b>(y);
    const auto* cover = covered.ptr<unsigned char>(y);
    for (int x = 0; x < region.cols; ++x) {
      if (!is_ink(px[x], fill)) continue;
      ++ink;
      if (!cover[x] && ++stray > kStrayInkPixels) return false;
    }
  }
  return ink > 0;
}

}  // namespace kx::chatlens
