#include "chatlens/senders/nickname_heads.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

// Ink that starts this many glyphs left of the box: a head the engine lost.
constexpr double kLostHeadGlyphs = 0.5;
// The crop reaches this many glyphs round the row.
constexpr double kCropPadGlyphs = 0.3;
constexpr double kRowReadScale = 2.0;
// Two boxes overlapping by this share of the lower height stand on one row.
constexpr double kSameRowOverlap = 0.5;

// Does the reading give the old text back, with no more before it than
// the lost head's room holds (`head_glyphs` full-width glyphs, each room
// for two narrow ones)?
bool gives_head_back(const Text& reading, const Text& old, double head_glyphs) {
  const Text r = remove_ws(reading), o = remove_ws(old);
  const std::size_t most = std::size_t(std::ceil(2.0 * head_glyphs));
  return r.size() > o.size() && r.size() - o.size() <= most && py::endswith(r, o);
}

// Does another box of the row stand in the room before `b`, from `ink` on?
// Then the head was read, as a box of its own ("赵磊（销售）" before "@蓝海物流").
bool head_read_apart(const OcrBox& b, int ink, const Boxes& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& o) {
    if (o.x2 <= ink || o.x1 >= b.x1) return false;  // b itself starts at b.x1
    const double overlap = std::min(o.y2, b.y2) - std::max(o.y1, b.y1);
    return overlap >= kSameRowOverlap * std::min(o.h(), b.h());
  });
}

}  // namespace

Boxes reread_cut_nickname_heads(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return boxes;
  const double unit = look.glyph_unit();
  const int pad = std::max(1, int(std::lround(kCropPadGlyphs * unit)));
  Boxes out = boxes;
  int reads = 0;
  for (OcrBox& b : out) {
    if (reads >= max_reads) break;
    const std::optional<int> ink = nickname_row_ink_start(bgr, b, look);
    if (!ink || *ink > b.x1 - kLostHeadGlyphs * unit || head_read_apart(b, *ink, boxes)) continue;
    const IRect row{*ink - pad, int(std::floor(b.y1)) - pad, int(std::ceil(b.x2)) + pad, int(std::ceil(b.y2)) + pad};
    ++reads;
    const Text reading = py::strip(ocr_crop_text(bgr, row, kRowReadScale, engine));
    if (!gives_head_back(reading, b.text, (b.x1 - *ink) / unit)) continue;
    b.text = reading;
    b.x1 = *ink;
    note_nickname_rows_by_pixels(bgr, Boxes{b});  // the whole name is the row's
  }
  return out;
}

}  // namespace kx::chatlens
