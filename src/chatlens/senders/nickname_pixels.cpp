#include "chatlens/senders/nickname_pixels.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/faint_frames.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

// A nickname's ink stands off the background by at most this share of the
// body text's contrast (grey against near-black).
constexpr double kMaxContrastOfBody = 0.75;
// The block's edge is read this many glyphs under its top (past the corner).
constexpr double kCornerGlyphs = 0.4;
constexpr double kEdgeRowsGlyphs = 0.3;  // rows whose mean the edge reads
// The wide read of a row's ink: this many glyphs round it, enlarged so that
// the ink stands `kReadInkPx` px tall in the engine's input (an engine
// input size, whatever the screenshot's scale), within these enlargements.
constexpr double kWideCropPadGlyphs = 0.8;
constexpr double kReadInkPx = 40.0;
constexpr double kMinWideScale = 2.0;
constexpr double kMaxWideScale = 4.5;
// Two boxes of one row: vertical overlap and gap in box heights.
constexpr double kMinRowOverlap = 0.5;
constexpr double kMaxRowGapHeights = 1.5;
// A sticker's cartoon under a nickname row starts within this many glyphs
// right of the row's start.
constexpr double kStickerReachGlyphs = 3.0;
// A row's first glyph may be a full-width bracket or punctuation ("【华东区】
// 黄晓明"), whose ink starts right of its cell's middle: the row's ink may
// start this many glyphs further right of the edge than left of it.
constexpr double kLeadBearingGlyphs = 0.5;
// Rows of a glyph's faint edge (its anti-aliasing) beside the rows of its core.
constexpr int kFaintEdgeRows = 1;

// Does ink starting at `ink_x` start at the edge `edge_x`: within the slack
// left of it, within the slack and a leading glyph's bearing right of it?
bool ink_starts_at_edge(int ink_x, int edge_x, double unit) {
  const double off = ink_x - edge_x;
  return off >= -kNicknameEdgeSlackGlyphs * unit && off <= (kNicknameEdgeSlackGlyphs + kLeadBearingGlyphs) * unit;
}

}  // namespace

bool is_glyph_ink(const cv::Vec3b& p, const PageLook& look) {
  const auto fill = [&](const std::optional<BgrF>& f) { return f && look.same_colour(p[0], p[1], p[2], *f); };
  return colour_gap(p[0], p[1], p[2], look.background) > kNicknameInkGapTolerances * look.colour_tolerance() &&
         !fill(look.received_fill) && !fill(look.own_fill);
}

float glyph_core_gap(const PageLook& look) {
  return look.nickname_ink ? kGlyphCoreShare * colour_gap(*look.nickname_ink, look.background) : 0.f;
}

bool is_glyph_core(const cv::Vec3b& p, const PageLook& look, float core_gap) {
  return is_glyph_ink(p, look) && colour_gap(p[0], p[1], p[2], look.background) >= core_gap;
}

InkCrop wide_ink_crop(IRect ink, const PageLook& look) {
  const int pad = std::max(1, int(std::lround(kWideCropPadGlyphs * look.glyph_unit())));
  const double scale = std::clamp(kReadInkPx / std::max(1, ink.y2 - ink.y1), kMinWideScale, kMaxWideScale);
  return {IRect{ink.x1 - pad, ink.y1 - pad, ink.x2 + pad, ink.y2 + pad}, scale};
}

bool glyph_ink_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  for (int x = x1; x < x2; ++x)
    if (is_glyph_ink(row[x], look)) return true;
  return false;
}

bool glyph_ink_column(const cv::Mat& bgr, int x, int y1, int y2, const PageLook& look) {
  for (int y = y1; y < y2; ++y)
    if (is_glyph_ink(bgr.at<cv::Vec3b>(y, x), look)) return true;
  return false;
}

IRect cut_to_ink_rows(const cv::Mat& bgr, IRect r, const PageLook& look) {
  int y1 = r.y1, y2 = r.y2;
  while (y1 < y2 && !glyph_ink_row(bgr, y1, r.x1, r.x2, look)) ++y1;
  while (y2 > y1 && !glyph_ink_row(bgr, y2 - 1, r.x1, r.x2, look)) --y2;
  if (y1 >= y2) return r;
  return IRect{r.x1, y1, r.x2, y2};
}

std::vector<std::size_t> nickname_row_parts(std::size_t first, const Boxes& boxes) {
  const OcrBox& head = boxes[first];
  std::vector<std::size_t> row{first};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const OcrBox& b = boxes[i];
    if (i == first || b.x1 <= head.x1) continue;
    const double h = std::min(head.h(), b.h());
    const double overlap = std::min(head.y2, b.y2) - std::max(head.y1, b.y1);
    if (h > 0 && overlap >= kMinRowOverlap * h && b.x1 - boxes[row.back()].x2 <= kMaxRowGapHeights * h)
      row.push_back(i);
  }
  std::sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) { return boxes[a].x1 < boxes[b].x1; });
  return row;
}

namespace {

bool background_mean(const cv::Mat& bgr, int x1, int y1, int x2, int y2, const PageLook& look) {
  return mean_shows_background(bgr, cv::Rect(x1, y1, std::max(1, x2 - x1), std::max(1, y2 - y1)), look);
}

// Is the row's ink lighter than message text?  True where no body ink was measured.
bool lighter_than_body(const cv::Mat& bgr, IRect r, const PageLook& look) {
  if (!look.body_ink) return true;
  const auto ink = darkest_ink(bgr, r, look.background, kNicknameInkGapTolerances * look.colour_tolerance(), false);
  if (!ink) return false;
  return colour_gap(*ink, look.background) <= kMaxContrastOfBody * colour_gap(*look.body_ink, look.background);
}

// Where the row's ink begins: the first run of ink columns on the box's
// rows, from the message column's edge to the box (a run that reaches past
// that edge is an avatar's, not a glyph's).  An OCR engine may drop a light
// nickname's first glyphs, so its box can start right of its ink.
int ink_start(const cv::Mat& bgr, IRect r, const PageLook& look, double unit) {
  if (!look.left_column_x) return r.x1;
  const int from = std::max(0, int(std::floor(*look.left_column_x - kNicknameEdgeSlackGlyphs * unit)));
  const float gap = kNicknameInkGapTolerances * look.colour_tolerance();
  const auto ink_in_column = [&](int x) {
    for (int y = r.y1; y < r.y2; ++y) {
      const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
      if (colour_gap(p[0], p[1], p[2], look.background) > gap) return true;
    }
    return false;
  };
  bool after_ink = true;  // a run that starts at `from` is cut: not this row's
  for (int x = from; x < r.x1; ++x) {
    const bool ink = ink_in_column(x);
    if (ink && !after_ink) return x;
    after_ink = ink;
  }
  return r.x1;
}

// Is the strip between the message column's edge and the row's ink the
// background?  A nickname row starts at that edge; a line inside a bubble
// (a quote panel's author or text) has the bubble's fill and the panel
// between them.
bool background_from_column(const cv::Mat& bgr, IRect r, const PageLook& look) {
  if (!look.left_column_x) return true;
  const int x1 = std::max(0, *look.left_column_x + 1);
  for (int x = x1; x < r.x1; ++x)
    if (!background_mean(bgr, x, r.y1, x + 1, r.y2, look)) return false;
  return true;
}

// Does a bubble's fill show between the message column's edge and the
// line, on its rows?  A quote panel within a bubble may be drawn near the
// background's shade; the bubble's fill round it is not.
bool fill_from_column(const cv::Mat& bgr, IRect r, const PageLook& look) {
  if (!look.left_column_x) return false;
  const auto shows = [&](const cv::Scalar& m, const std::optional<BgrF>& fill) {
    return fill && colour_gap(BgrF{float(m[0]), float(m[1]), float(m[2])}, *fill) <= look.colour_tolerance();
  };
  for (int x = std::max(0, *look.left_column_x + 1); x < r.x1; ++x) {
    const cv::Scalar m = cv::mean(bgr(cv::Rect(x, r.y1, 1, r.y2 - r.y1)));
    if (shows(m, look.received_fill) || shows(m, look.own_fill)) return true;
  }
  return false;
}

// The first row under `r`, within reach, where a block that is not the
// background (a bubble's fill, a picture) covers the probe band; -1 when
// none does.
int block_top_below(const cv::Mat& bgr, IRect r, const PageLook& look, double unit) {
  const double reach = std::max(kNicknameReachBodyBoxes * look.body_box_h, kNicknameMinReachGlyphs * unit);
  const int bx1 = std::min(bgr.cols - 1, r.x1 + int(std::lround(kNicknameBandStartGlyphs * unit)));
  const int bx2 = std::min(bgr.cols, bx1 + std::max(2, int(std::lround(kNicknameBandWidthGlyphs * unit))));
  const int y_end = std::min(bgr.rows, r.y2 + int(std::ceil(reach)));
  for (int y = r.y2; y < y_end; ++y)
    if (!background_mean(bgr, bx1, y, bx2, y + 1, look)) return y;
  return -1;
}

// Does the block that starts at row `top` have its left edge where the row
// starts?  Read a little under its top (past the rounded corner), on a few
// rows at once.
bool block_starts_under_row(const cv::Mat& bgr, IRect r, int top, const PageLook& look, double unit) {
  const int y1 = std::min(bgr.rows - 1, top + int(std::lround(kCornerGlyphs * unit)));
  const int y2 = std::min(bgr.rows, y1 + std::max(1, int(std::lround(kEdgeRowsGlyphs * unit))));
  int x = std::min(bgr.cols - 1, r.x1 + int(std::lround(kNicknameBandStartGlyphs * unit)));
  if (background_mean(bgr, x, y1, x + 1, y2, look)) return false;
  while (x > 0 && !background_mean(bgr, x - 1, y1, x, y2, look)) --x;
  return ink_starts_at_edge(r.x1, x, unit);
}

// Does a drawing on the background start under the row, within reach and
// within a few glyphs right of its start: a sticker, whose cartoon has no
// straight left edge where the row starts?
bool drawing_starts_under_row(const cv::Mat& bgr, IRect r, const PageLook& look, double unit) {
  const double reach = std::max(kNicknameReachBodyBoxes * look.body_box_h, kNicknameMinReachGlyphs * unit);
  const int x2 = std::min(bgr.cols, r.x1 + int(std::lround(kStickerReachGlyphs * unit)));
  const int y_end = std::min(bgr.rows, r.y2 + int(std::ceil(reach)));
  for (int y = r.y2; y < y_end; ++y)
    if (glyph_ink_row(bgr, y, std::max(0, r.x1), x2, look)) return true;
  return false;
}

// Does a light picture whose ground all but fades into the background
// (pixels/faint_frames.hpp) start under the row, within reach, its left
// edge where the row starts?  Its top may reach up into the row's box, past
// the row's middle no further.
bool faint_picture_under_row(const cv::Mat& bgr, IRect r, const PageLook& look, double unit) {
  const double reach = std::max(kNicknameReachBodyBoxes * look.body_box_h, kNicknameMinReachGlyphs * unit);
  const std::vector<IRect> frames = faint_picture_frames(bgr, look);
  return std::any_of(frames.begin(), frames.end(), [&](const IRect& f) {
    return 2 * f.y1 > r.y1 + r.y2 && f.y1 <= r.y2 + reach && f.x1 < r.x2 && ink_starts_at_edge(r.x1, f.x1, unit);
  });
}

// The key a row's text is noted under: without blanks, however the OCR or
// a later clean-up spaced it ("小马 @ 华远", "小马@华远").
Text nickname_key(TextView text) {
  static const py::Regex blanks(UR"re(\s+)re");
  return blanks.sub(U"", text);
}

// Does row `y` show a glyph's core on columns [x1, x2)?
bool glyph_core_row(const cv::Mat& bgr, int y, int x1, int x2, const PageLook& look, float core_gap) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  for (int x = x1; x < x2; ++x)
    if (is_glyph_core(row[x], look, core_gap)) return true;
  return false;
}

// `r` cut to the rows from the first to the last that show a glyph's core,
// with a row of faint edge on each side where it shows ink; `r` where no
// row shows a core.
IRect cut_to_core_rows(const cv::Mat& bgr, IRect r, const PageLook& look) {
  const float core = glyph_core_gap(look);
  int y1 = r.y1, y2 = r.y2;
  while (y1 < y2 && !glyph_core_row(bgr, y1, r.x1, r.x2, look, core)) ++y1;
  while (y2 > y1 && !glyph_core_row(bgr, y2 - 1, r.x1, r.x2, look, core)) --y2;
  if (y1 >= y2) return r;
  for (int k = 0; k < kFaintEdgeRows && y1 > r.y1 && glyph_ink_row(bgr, y1 - 1, r.x1, r.x2, look); ++k) --y1;
  for (int k = 0; k < kFaintEdgeRows && y2 < r.y2 && glyph_ink_row(bgr, y2, r.x1, r.x2, look); ++k) ++y2;
  return IRect{r.x1, y1, r.x2, y2};
}

// Does the background lie round the row's ink: round its rows of ink, or
// round the rows of its glyphs' cores?  A lossy copy's noise round a pale
// row shows faint ink on rows above and under its glyphs, so that its rows
// of ink may reach down to the bubble right under it, whose fill then
// shows in the ring round them.
bool background_round_row(const cv::Mat& bgr, IRect ink_rows, const PageLook& look) {
  if (ground_around(bgr, ink_rows, look) == Fill::kBackground) return true;
  const IRect cores = cut_to_core_rows(bgr, ink_rows, look);
  return cores != ink_rows && ground_around(bgr, cores, look) == Fill::kBackground;
}

}  // namespace

std::optional<int> nickname_row_ink_start(const cv::Mat& bgr, const OcrBox& box, const PageLook& look) {
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  IRect r = box_in_image(box, bgr);
  if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2 || r.x1 >= bgr.cols / 2) return std::nullopt;
  const IRect ink_rows = cut_to_ink_rows(bgr, r, look);
  if (look.body_box_h > 0 && ink_rows.y2 - ink_rows.y1 > kNicknameMaxBodyBoxes * look.body_box_h) return std::nullopt;
  if (!background_round_row(bgr, ink_rows, look) || fill_from_column(bgr, r, look)) return std::nullopt;
  const double unit = look.glyph_unit();
  r.x1 = ink_start(bgr, r, look, unit);
  if (look.left_column_x && !ink_starts_at_edge(r.x1, *look.left_column_x, unit)) return std::nullopt;
  if (!background_from_column(bgr, r, look)) return std::nullopt;
  const int top = block_top_below(bgr, r, look, unit);
  const bool message_under = (top >= 0 ? block_starts_under_row(bgr, r, top, look, unit)
                                        : drawing_starts_under_row(bgr, r, look, unit)) ||
                             faint_picture_under_row(bgr, r, look, unit);
  if (!message_under) return std::nullopt;
  if (!lighter_than_body(bgr, r, look)) return std::nullopt;
  return r.x1;
}

bool line_drawn_inside_bubble(const cv::Mat& bgr, const OcrBox& box, const PageLook& look) {
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return false;
  const IRect r = box_in_image(box, bgr);
  if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return false;
  const Fill ground = ground_around(bgr, cut_to_ink_rows(bgr, r, look), look);
  return ground == Fill::kReceived || ground == Fill::kOwn || fill_from_column(bgr, r, look);
}

bool is_nickname_row_by_pixels(const cv::Mat& bgr, const OcrBox& box, const PageLook& look) {
  return nickname_row_ink_start(bgr, box, look).has_value();
}

void note_nickname_rows_by_pixels(const cv::Mat& bgr, const Boxes& boxes) {
  AnalysisScope* scope = AnalysisScope::open_on_thread();
  if (!scope || bgr.empty()) return;
  const PageLook& look = page_look();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const OcrBox& b = boxes[i];
    if (py::strip(b.text).empty() || !is_nickname_row_by_pixels(bgr, b, look)) continue;
    Boxes row;
    for (const std::size_t part : nickname_row_parts(i, boxes)) row.push_back(boxes[part]);
    for (const OcrBox& part : row) scope->note_text_fact(kNicknameRowByPixels, nickname_key(part.text));
    if (row.size() > 1) scope->note_text_fact(kNicknameRowByPixels, nickname_key(join_sender_line_boxes(row)));
  }
}

void note_nickname_row_text(TextView text) {
  AnalysisScope* scope = AnalysisScope::open_on_thread();
  const Text key = nickname_key(text);
  if (scope && !key.empty()) scope->note_text_fact(kNicknameRowByPixels, key);
}

bool nickname_row_noted(TextView text) {
  const Text key = nickname_key(text);
  return !key.empty() && text_fact_holds(kNicknameRowByPixels, key);
}

}  // namespace kx::chatlens
