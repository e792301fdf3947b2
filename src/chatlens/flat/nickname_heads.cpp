#include "chatlens/flat/nickname_heads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/reocr_crop.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/text/text_forms.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinHeadGapPx = 3.0;      // a box this far right of the column may have lost glyphs
constexpr double kMaxHeadGapLines = 5.0;   // row heights: a lost head is a few glyphs
constexpr int kInkTolerance = 40;          // per channel, from the row's background
constexpr int kMinInkColumns = 2;          // columns of ink before the box
constexpr int kCropPadX = 3;               // px left of the column and right of the box
constexpr double kCropPadLines = 0.3;      // row heights above and below the box
constexpr int kMinCropPadY = 4;            // px
constexpr double kRowReadScale = 2.0;

using Bgr = std::array<int, 3>;

std::optional<double> nickname_column(const Boxes& boxes) {
  std::optional<double> column;
  for (const OcrBox& b : boxes)
    if (flat_ocr_is_at_sender_text(py::strip(b.text)) && (!column || b.x1 < *column)) column = b.x1;
  return column;
}

// The median colour of the band's pixels: a text row is mostly background.
Bgr band_background(const cv::Mat& bgr, const cv::Rect& band) {
  Bgr m{};
  for (int c = 0; c < 3; ++c) {
    std::vector<int> v;
    v.reserve(static_cast<std::size_t>(band.area()));
    for (int y = band.y; y < band.y + band.height; ++y) {
      const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
      for (int x = band.x; x < band.x + band.width; ++x) v.push_back(row[x][c]);
    }
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    m[c] = v[v.size() / 2];
  }
  return m;
}

bool is_ink(const cv::Vec3b& p, const Bgr& bg) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(static_cast<int>(p[c]) - bg[c]) > kInkTolerance) return true;
  return false;
}

// Do glyphs stand between the column and the box, on the box's rows?
bool ink_before_box(const cv::Mat& bgr, const OcrBox& b, double column) {
  const int y1 = std::max(0, static_cast<int>(std::floor(b.y1)));
  const int y2 = std::min(bgr.rows, static_cast<int>(std::ceil(b.y2)));
  const int x1 = std::max(0, static_cast<int>(std::floor(column)) - 1);
  const int gap_x2 = static_cast<int>(std::floor(b.x1)) - 1;
  const int row_x2 = std::min(bgr.cols, static_cast<int>(std::ceil(b.x2)));
  if (y2 - y1 < 2 || gap_x2 - x1 < kMinInkColumns || row_x2 <= gap_x2) return false;
  const Bgr bg = band_background(bgr, cv::Rect(x1, y1, row_x2 - x1, y2 - y1));
  int columns = 0;
  for (int x = x1; x < gap_x2; ++x) {
    for (int y = y1; y < y2; ++y) {
      if (is_ink(bgr.ptr<cv::Vec3b>(y)[x], bg)) {
        ++columns;
        break;
      }
    }
  }
  return columns >= kMinInkColumns;
}

// Does the head's room, from the column to the box, touch an avatar tile?
bool head_room_meets_a_tile(const OcrBox& b, double column, const std::vector<IRect>& avatars) {
  const double x1 = column - kCropPadX, x2 = b.x1;
  return std::any_of(avatars.begin(), avatars.end(), [&](const IRect& t) {
    return t.x1 < x2 && t.x2 > x1 && t.y1 < b.y2 && t.y2 > b.y1;
  });
}

bool may_have_lost_head(const OcrBox& b, double column) {
  const double gap = b.x1 - column, h = b.y2 - b.y1;
  return h > 0 && gap >= kMinHeadGapPx && gap <= kMaxHeadGapLines * h &&
         flat_ocr_is_at_sender_text(py::strip(b.text));
}

// The reading says the old text and more before it.
bool gives_head_back(const Text& reading, const Text& old) {
  const Text r = remove_ws(reading), o = remove_ws(old);
  return r.size() > o.size() && py::endswith(r, o) && flat_ocr_is_at_sender_text(py::strip(reading));
}

// A row the pixels told as a nickname row under a measured look: the shared
// re-read of partly read rows has decided on its ink already.
bool told_by_its_pixels(const OcrBox& b) { return page_look().measured && nickname_row_noted(b.text); }

}  // namespace

Boxes flat_ocr_reread_cut_nickname_heads(const Boxes& boxes, const cv::Mat& bgr, const std::vector<IRect>& avatars,
                                         const OcrEnginePtr& engine, int max_reads, int& reads) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || !engine) return boxes;
  const std::optional<double> column = nickname_column(boxes);
  if (!column) return boxes;
  Boxes out = boxes;
  for (OcrBox& b : out) {
    if (reads >= max_reads) break;
    if (!may_have_lost_head(b, *column)) continue;
    if (told_by_its_pixels(b)) continue;
    const int pad_y = std::max(kMinCropPadY, static_cast<int>(std::lround(kCropPadLines * (b.y2 - b.y1))));
    const IRect row{static_cast<int>(std::floor(*column)) - kCropPadX, static_cast<int>(std::floor(b.y1)) - pad_y,
                    static_cast<int>(std::ceil(b.x2)) + kCropPadX, static_cast<int>(std::ceil(b.y2)) + pad_y};
    if (head_room_meets_a_tile(b, *column, avatars) || !ink_before_box(bgr, b, *column)) continue;
    ++reads;
    const Text reading = py::strip(flat_ocr_fast_crop_ocr(bgr, row, engine, kRowReadScale));
    const OcrBox whole{reading, b.score, std::min(b.x1, *column), b.y1, b.x2, b.y2};
    note_enterprise_rows_by_colour(bgr, Boxes{whole});  // a short company's colour, for the row test
    if (gives_head_back(reading, b.text)) b = whole;
  }
  return out;
}

}  // namespace kx::chatlens
