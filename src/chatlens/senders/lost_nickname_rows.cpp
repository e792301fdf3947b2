#include "chatlens/senders/lost_nickname_rows.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/sender_lines.hpp"

namespace kx::chatlens {
namespace {

// Words of one row stand at most this many glyphs apart.
constexpr double kMaxWordGapGlyphs = 2.0;
// The row's box reaches this many glyphs round its ink, as an OCR engine's does.
constexpr double kBoxPadGlyphs = 0.2;
// The crop reaches this many glyphs round the row's ink.
constexpr double kCropPadGlyphs = 0.3;
constexpr double kRowReadScale = 2.0;
// An OCR line on the row covers this share of the ink's height: read already.
constexpr double kReadOverlap = 0.5;
// A lossy copy rings round an avatar tile's edge: the columns this many
// glyphs right of the tile show no row's faint ink.
constexpr double kAvatarRingGlyphs = 0.3;
// A band row is the background where this share of its pixels show it.
constexpr double kBackgroundBandShare = 0.75;
// The rows of one nickname row leave gaps of at most this many glyphs.
constexpr double kRowGapGlyphs = 0.15;

struct Strip {
  int x1 = 0, x2 = 0;  // columns a nickname row of the left column may take
};

// Does row `y` show a glyph's core within the strip?
bool core_row(const cv::Mat& bgr, Strip s, int y, const PageLook& look) {
  const float core = glyph_core_gap(look);
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  for (int x = s.x1; x < s.x2; ++x)
    if (is_glyph_core(row[x], look, core)) return true;
  return false;
}

// The rows where a block (a bubble's fill, a picture) starts at the column's
// edge: the probe band's mean leaves the background there.
std::vector<int> block_tops(const cv::Mat& bgr, int edge, const PageLook& look, double unit) {
  const int x1 = std::min(bgr.cols - 1, edge + int(std::lround(kNicknameBandStartGlyphs * unit)));
  const int w = std::max(2, int(std::lround(kNicknameBandWidthGlyphs * unit)));
  const cv::Rect band_row(x1, 0, std::min(w, bgr.cols - x1), 1);
  std::vector<int> tops;
  bool above_is_block = true;  // a block cut by the top edge has no row above
  for (int y = 0; y < bgr.rows; ++y) {
    // Pixel by pixel: a glyph's dark strokes on a light fill can average out
    // to the background's shade.
    const bool block = background_share(bgr, band_row + cv::Point(0, y), look) < kBackgroundBandShare;
    if (block && !above_is_block) tops.push_back(y);
    above_is_block = block;
  }
  return tops;
}

// The ink rows right above a block that starts at `top`: past a gap of
// background within reach, a run of glyph rows no taller than a row.  The
// run ends below at its lowest row of glyph cores, and runs up over rows of
// any glyph ink (a light face's thin strokes hold few cores) past the
// ringing a lossy copy draws round the avatar tiles' edge.
std::optional<std::pair<int, int>> ink_rows_above(const cv::Mat& bgr, Strip s, int top, const PageLook& look,
                                                  double unit) {
  const double reach = std::max(kNicknameReachBodyBoxes * look.body_box_h, kNicknameMinReachGlyphs * unit);
  const double tallest = kNicknameMaxBodyBoxes * (look.body_box_h > 0 ? look.body_box_h : unit);
  Strip glyphs = s;
  if (look.left_avatars) glyphs.x1 = std::max(s.x1, look.left_avatars->x2 + int(std::lround(kAvatarRingGlyphs * unit)));
  int y = top - 1;
  while (y >= 0 && top - y <= reach && !core_row(bgr, s, y, look)) --y;
  if (y < 0 || top - y > reach) return std::nullopt;
  const int y2 = y + 1;
  // Rows of ink up from there, over gaps no wider than a glyph's part
  // leaves (an underscore under the baseline).
  const int max_gap = std::max(1, int(std::lround(kRowGapGlyphs * unit)));
  int first = y;
  for (--y; y >= 0 && first - y <= max_gap; --y)
    if (core_row(bgr, s, y, look) || glyph_ink_row(bgr, y, glyphs.x1, glyphs.x2, look)) first = y;
  if (y < 0 || y2 - first > tallest) return std::nullopt;  // cut by the top edge, or no row
  return std::make_pair(first, y2);
}

// Does column `x` show ink on rows [y1, y2)?
bool ink_column(const cv::Mat& bgr, int x, int y1, int y2, const PageLook& look) {
  const float gap = kNicknameInkGapTolerances * look.colour_tolerance();
  for (int y = y1; y < y2; ++y) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    if (colour_gap(p[0], p[1], p[2], look.background) > gap) return true;
  }
  return false;
}

// The ink's columns on rows [y1, y2): from the first ink in the strip to the
// last before a gap wider than words leave.  A run of ink the strip's start
// cuts is an avatar's, not the row's.
std::optional<std::pair<int, int>> ink_columns(const cv::Mat& bgr, Strip s, int y1, int y2, const PageLook& look,
                                               double unit, int right_end) {
  int x = s.x1;
  while (x < s.x2 && ink_column(bgr, x, y1, y2, look)) ++x;
  while (x < s.x2 && !ink_column(bgr, x, y1, y2, look)) ++x;
  if (x >= s.x2) return std::nullopt;
  const int first = x, max_gap = int(std::lround(kMaxWordGapGlyphs * unit));
  int last = x;
  for (; x < right_end && x - last <= max_gap; ++x)
    if (ink_column(bgr, x, y1, y2, look)) last = x;
  return std::make_pair(first, last + 1);
}

bool read_already(const OcrBox& row, const Boxes& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) {
    const double overlap = std::min(row.y2, b.y2) - std::max(row.y1, b.y1);
    return overlap >= kReadOverlap * row.h() && b.x2 > row.x1 && b.x1 < row.x2;
  });
}

// The nickname rows, as boxes with no text, that the pixels show right
// above a block of the left column and that no OCR line covers.
Boxes unread_nickname_rows(const cv::Mat& bgr, const Boxes& boxes, const PageLook& look) {
  Boxes rows;
  if (!look.left_column_x) return rows;
  const double unit = look.glyph_unit();
  const int edge = *look.left_column_x;
  int strip_x1 = std::max(0, int(std::floor(edge - kNicknameEdgeSlackGlyphs * unit)));
  if (look.left_avatars) strip_x1 = std::max(strip_x1, look.left_avatars->x2);  // no avatar's rows
  const Strip strip{strip_x1, bgr.cols / 2};
  const int right_end = look.right_column_x ? std::min(bgr.cols, *look.right_column_x) : bgr.cols;
  for (const int top : block_tops(bgr, edge, look, unit)) {
    const auto ys = ink_rows_above(bgr, strip, top, look, unit);
    if (!ys) continue;
    const auto xs = ink_columns(bgr, strip, ys->first, ys->second, look, unit, right_end);
    if (!xs) continue;
    const double pad = kBoxPadGlyphs * unit;
    const OcrBox row{U"", 0.0, xs->first - pad, ys->first - pad, xs->second + pad, ys->second + pad};
    // Blocks that start side by side (a voice bubble and its text) find one row twice.
    if (!read_already(row, boxes) && !read_already(row, rows) && is_nickname_row_by_pixels(bgr, row, look))
      rows.push_back(row);
  }
  return rows;
}

}  // namespace

namespace {

// Keeps `b`, read for a lost row, in `out` beside the rows read before it
// (from `first` on): two blocks under one row find it twice, and a reading
// of part of its ink gives a part of its name; of two readings on one row,
// the wider stands.
void keep_widest_reading(Boxes& out, std::size_t first, const OcrBox& b) {
  for (std::size_t i = first; i < out.size(); ++i) {
    OcrBox& o = out[i];
    const bool same_row = std::min(o.y2, b.y2) > std::max(o.y1, b.y1) && std::min(o.x2, b.x2) > std::max(o.x1, b.x1);
    if (!same_row) continue;
    if (b.x2 - b.x1 > o.x2 - o.x1) o = b;
    return;
  }
  out.push_back(b);
}

bool any_text(const Boxes& read) {
  return std::any_of(read.begin(), read.end(), [](const OcrBox& b) { return !py::strip(b.text).empty(); });
}

// The row read by crop OCR round its box; when that gives nothing, its
// ink's own box widened (along the row only: the lines above and below stay
// out) and enlarged to a glyph size the engine reads well, its reading taken
// when it is one line (both reads counted in `reads`, within `max_reads`).
Boxes read_row(const cv::Mat& bgr, IRect crop, IRect ink, const OcrEnginePtr& engine, int max_reads, int& reads,
               const PageLook& look) {
  ++reads;
  Boxes read = ocr_crop_boxes(bgr, crop, kRowReadScale, engine);
  if (any_text(read) || reads >= max_reads) return read;
  const InkCrop wide = wide_ink_crop(ink, look);
  ++reads;
  read = ocr_crop_boxes(bgr, IRect{wide.rect.x1, crop.y1, wide.rect.x2, crop.y2}, wide.scale, engine);
  return read.size() == 1 ? read : Boxes{};
}

}  // namespace

Boxes nickname_rows_left_unread(const cv::Mat& bgr, const Boxes& boxes) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return {};
  return unread_nickname_rows(bgr, boxes, look);
}

Boxes read_lost_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return boxes;
  const int pad = std::max(1, int(std::lround(kCropPadGlyphs * look.glyph_unit())));
  Boxes out = boxes;
  int reads = 0;
  const double box_pad = kBoxPadGlyphs * look.glyph_unit();
  for (const OcrBox& row : unread_nickname_rows(bgr, boxes, look)) {
    if (reads >= max_reads) break;
    const IRect crop{int(row.x1) - pad, int(row.y1) - pad, int(row.x2) + pad, int(row.y2) + pad};
    const IRect ink{int(std::lround(row.x1 + box_pad)), int(std::lround(row.y1 + box_pad)),
                    int(std::lround(row.x2 - box_pad)), int(std::lround(row.y2 - box_pad))};
    const Boxes read = read_row(bgr, crop, ink, engine, max_reads, reads, look);
    for (const OcrBox& b : read) {
      if (py::strip(b.text).empty()) continue;
      note_nickname_row_text(b.text);
      keep_widest_reading(out, boxes.size(), b);
    }
    if (read.size() > 1) note_nickname_row_text(join_sender_line_boxes(read));
  }
  return out;
}

}  // namespace kx::chatlens
