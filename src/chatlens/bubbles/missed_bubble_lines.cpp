#include "chatlens/bubbles/missed_bubble_lines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/senders/nickname_pixels.hpp"

namespace kx::chatlens {
namespace {

// The bubble's inner span leaves this many glyphs at either side (its
// rounded corners, its tail).
constexpr double kInnerPadGlyphs = 0.5;
// A row lies on the bubble's fill where at least this share of its inner
// span shows the fill (a quote panel's or a picture's rows do not).
constexpr double kFillShareOfRow = 0.5;
// A bubble's column near its left edge shows its fill on at least
// this share of its rows.
constexpr double kFillShareOfColumn = 0.8;
// One line's ink rows: gaps of at most this many glyphs inside (the dot of
// a "？"), from this many to this many glyphs tall in all.
constexpr double kMaxInkGapGlyphs = 0.4;
constexpr double kMinLineGlyphs = 0.4;
constexpr double kMaxLineGlyphs = 1.4;
// Lines within this many glyphs of the view's top or bottom edge stay unread.
constexpr double kViewEdgeGlyphs = 1.0;
// An OCR box on this share of the band's rows has read the line.
constexpr double kReadOverlap = 0.3;
// A line's first glyph cell starts up to this many glyphs left of its ink
// (a full-width "？" draws right of its cell's middle).
constexpr double kCellLeadGlyphs = 0.5;

// Is the pixel glyph ink on a bubble: nearer the body text's ink than the
// fill it lies on, and no fill, background or blend of them?
bool body_ink_pixel(const cv::Vec3b& p, const BgrF& fill, const PageLook& look) {
  if (fill_of(p, look) != Fill::kNone || is_fill_edge_blend(p, fill, look)) return false;
  return colour_gap(p[0], p[1], p[2], *look.body_ink) < colour_gap(p[0], p[1], p[2], fill);
}

struct BubbleLine {
  IRect ink;
  int text_x1 = 0;  // the bubble's inner span starts here
};

struct InkRow {
  bool ink = false;
  int x1 = 0, x2 = 0;  // the ink's columns
};

// Row `y` of the span [x1, x2): on the fill, and where its ink stands.
InkRow ink_row(const cv::Mat& bgr, int y, int x1, int x2, const BgrF& fill, const PageLook& look) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  int on_fill = 0;
  InkRow out;
  for (int x = x1; x < x2; ++x) {
    if (is_bubble_fill(row[x], look)) {
      ++on_fill;
    } else if (body_ink_pixel(row[x], fill, look)) {
      if (!out.ink) out.x1 = x;
      out.ink = true;
      out.x2 = x + 1;
    }
  }
  if (on_fill < kFillShareOfRow * (x2 - x1)) return InkRow{};
  return out;
}

// The fill that column `x` of the bubble `r` shows on most of its rows.
std::optional<BgrF> fill_of_column(const cv::Mat& bgr, IRect r, int x, const PageLook& look) {
  int received = 0, own = 0;
  const int y1 = std::max(0, r.y1), y2 = std::min(bgr.rows, r.y2);
  for (int y = y1; y < y2; ++y) {
    const Fill f = fill_of(bgr.at<cv::Vec3b>(y, x), look);
    received += f == Fill::kReceived;
    own += f == Fill::kOwn;
  }
  if (std::max(received, own) < kFillShareOfColumn * (y2 - y1)) return std::nullopt;
  return received >= own ? look.received_fill : look.own_fill;
}

// The fill of the bubble `r`: that of the first column within a glyph of
// its left edge that shows one on most of its rows (past its tail, before
// a quote panel's inset); none for a picture or a video.
std::optional<BgrF> fill_of_bubble(const cv::Mat& bgr, IRect r, const PageLook& look) {
  const int x2 = std::min({bgr.cols, r.x2, r.x1 + int(std::lround(look.glyph_unit()))});
  for (int x = std::max(0, r.x1); x < x2; ++x)
    if (auto fill = fill_of_column(bgr, r, x, look)) return fill;
  return std::nullopt;
}

// The bubble's inner span: its columns past its corners and tail.
std::pair<int, int> inner_span(const cv::Mat& bgr, IRect r, const PageLook& look) {
  const int pad = int(std::lround(kInnerPadGlyphs * look.glyph_unit()));
  return {std::max(0, r.x1 + pad), std::min(bgr.cols, r.x2 - pad)};
}

// The lines of ink on the fill of bubble `r`.
std::vector<BubbleLine> ink_lines(const cv::Mat& bgr, IRect r, const BgrF& fill, const PageLook& look) {
  const double unit = look.glyph_unit();
  const auto [x1, x2] = inner_span(bgr, r, look);
  const int y1 = std::max(0, r.y1), y2 = std::min(bgr.rows, r.y2);
  std::vector<BubbleLine> lines;
  const int max_gap = int(std::lround(kMaxInkGapGlyphs * unit));
  bool open = false;  // a line's rows are being gathered into `line`
  IRect line;
  int last_ink = -1;
  auto close = [&] {
    if (!open) return;
    open = false;
    const int h = line.y2 - line.y1;
    // A line within a glyph of the view's top or bottom edge (whose bubble
    // the edge cuts, past its padding) is left unread: what a read finds in
    // cut glyphs is a guess.
    const double edge_reach = kViewEdgeGlyphs * unit;
    const bool cut = line.y1 < edge_reach || line.y2 > bgr.rows - edge_reach;
    if (!cut && h >= kMinLineGlyphs * unit && h <= kMaxLineGlyphs * unit) lines.push_back({line, x1});
  };
  for (int y = y1; y < y2; ++y) {
    const InkRow row = ink_row(bgr, y, x1, x2, fill, look);
    if (!row.ink) {
      if (open && y - last_ink > max_gap) close();
      continue;
    }
    if (!open) line = IRect{row.x1, y, row.x2, y + 1};
    open = true;
    line.x1 = std::min(line.x1, row.x1);
    line.x2 = std::max(line.x2, row.x2);
    line.y2 = y + 1;
    last_ink = y;
  }
  close();
  return lines;
}

bool box_on_rows(const OcrBox& b, IRect band, int x1, int x2) {
  const double overlap = std::min<double>(b.y2, band.y2) - std::max<double>(b.y1, band.y1);
  return overlap >= kReadOverlap * (band.y2 - band.y1) && b.x2 > x1 && b.x1 < x2;
}

bool box_inside(const OcrBox& b, IRect r) { return b.cx() >= r.x1 && b.cx() < r.x2 && b.cy() >= r.y1 && b.cy() < r.y2; }

// The ink lines of the bubbles that hold a line the engine read and that no
// OCR box covers.
std::vector<BubbleLine> unread_bubble_lines(const cv::Mat& bgr, const Boxes& boxes, const PageLook& look) {
  std::vector<BubbleLine> unread;
  for (const IRect& r : detect_message_blobs(bgr)) {
    if (std::none_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) { return box_inside(b, r); })) continue;
    const auto [x1, x2] = inner_span(bgr, r, look);
    if (x2 - x1 < 2) continue;
    const std::optional<BgrF> fill = fill_of_bubble(bgr, r, look);
    if (!fill) continue;
    for (const BubbleLine& line : ink_lines(bgr, r, *fill, look)) {
      const bool read = std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) {
        return box_on_rows(b, line.ink, r.x1, r.x2);
      });
      if (!read) unread.push_back(line);
    }
  }
  return unread;
}

// The reading's box reaches left to where the line's first glyph cell may
// start, as a page OCR box of the line does, within the bubble.
OcrBox from_line_start(OcrBox b, const BubbleLine& line, double unit) {
  const double cell_x1 = std::max<double>(line.text_x1, line.ink.x1 - kCellLeadGlyphs * unit);
  b.x1 = std::min(b.x1, cell_x1);
  return b;
}

}  // namespace

Boxes read_missed_bubble_lines(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads) {
  const PageLook& look = page_look();
  if (!look.measured || !look.body_ink || bgr.empty() || bgr.type() != CV_8UC3) return boxes;
  Boxes out = boxes;
  int reads = 0;
  const double unit = look.glyph_unit();
  for (const BubbleLine& line : unread_bubble_lines(bgr, boxes, look)) {
    if (reads >= max_reads) break;
    const InkCrop crop = wide_ink_crop(line.ink, look);
    ++reads;
    for (const OcrBox& b : ocr_crop_boxes(bgr, crop.rect, crop.scale, engine))
      if (!py::strip(b.text).empty()) out.push_back(from_line_start(b, line, unit));
  }
  return out;
}

}  // namespace kx::chatlens
