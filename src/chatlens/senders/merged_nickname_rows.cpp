#include "chatlens/senders/merged_nickname_rows.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/senders/nickname_pixels.hpp"

namespace kx::chatlens {
namespace {

// A box this many body line boxes tall holds more than one row.
constexpr double kMergedMinBodyBoxes = 1.5;
// The box starts within this many glyphs of the message column's edge.
constexpr double kColumnSlackGlyphs = 1.0;
// The crops reach this many glyphs round their part, enlarged this many times.
constexpr double kCropPadGlyphs = 0.3;
constexpr double kPartReadScale = 2.0;

struct Band {
  int y1 = 0, y2 = 0;
};

// The box's first band of glyph ink rows and the row where the ink under
// it starts again; nothing when the box shows one band only.
std::optional<std::pair<Band, int>> top_band(const cv::Mat& bgr, IRect r, const PageLook& look) {
  int y = r.y1;
  while (y < r.y2 && !glyph_ink_row(bgr, y, r.x1, r.x2, look)) ++y;
  const int y1 = y;
  while (y < r.y2 && glyph_ink_row(bgr, y, r.x1, r.x2, look)) ++y;
  const int y2 = y;
  while (y < r.y2 && !glyph_ink_row(bgr, y, r.x1, r.x2, look)) ++y;
  if (y1 >= y2 || y >= r.y2) return std::nullopt;
  return std::make_pair(Band{y1, y2}, y);
}

Text joined_text(const Boxes& read) {
  std::vector<Text> parts;
  for (const OcrBox& b : read)
    if (!py::strip(b.text).empty()) parts.push_back(py::strip(b.text));
  return py::strip(py::join(U" ", parts));
}

}  // namespace

Boxes split_merged_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3 || look.body_box_h <= 0 || !look.left_column_x)
    return boxes;
  const double unit = look.glyph_unit();
  const int pad = std::max(1, int(std::lround(kCropPadGlyphs * unit)));
  Boxes out;
  int reads = 0;
  for (const OcrBox& b : boxes) {
    const IRect r = box_in_image(b, bgr);
    const bool may_hold_two = reads + 2 <= max_reads && r.y2 - r.y1 >= kMergedMinBodyBoxes * look.body_box_h &&
                              std::abs(r.x1 - *look.left_column_x) <= kColumnSlackGlyphs * unit;
    const auto band = may_hold_two ? top_band(bgr, r, look) : std::nullopt;
    const OcrBox row = band ? OcrBox{U"", b.score, b.x1, double(band->first.y1), b.x2, double(band->first.y2)} : b;
    if (!band || !is_nickname_row_by_pixels(bgr, row, look)) {
      out.push_back(b);
      continue;
    }
    reads += 2;
    const int cut = (band->first.y2 + band->second) / 2;
    const Boxes nickname = ocr_crop_boxes(bgr, IRect{r.x1 - pad, band->first.y1 - pad, r.x2 + pad, cut},
                                          kPartReadScale, engine);
    const Boxes rest = ocr_crop_boxes(bgr, IRect{r.x1 - pad, cut, r.x2 + pad, r.y2 + pad}, kPartReadScale, engine);
    const Text name = joined_text(nickname);
    if (name.empty() || joined_text(rest).empty()) {
      out.push_back(b);
      continue;
    }
    out.push_back(OcrBox{name, b.score, b.x1, row.y1, b.x2, row.y2});
    note_nickname_row_text(name);
    for (const OcrBox& part : rest)
      if (!py::strip(part.text).empty()) out.push_back(part);
  }
  return out;
}

}  // namespace kx::chatlens
