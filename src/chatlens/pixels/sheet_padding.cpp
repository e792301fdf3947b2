#include "chatlens/pixels/sheet_padding.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_counts.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/voice_wave.hpp"

namespace kx::chatlens {
namespace {

// A pixel lies on the sheet within this many of the look's colour
// tolerances of the sheet's colour; further off it is ink, a frame or the
// chat background.
constexpr float kSheetTolerances = 2.f;
constexpr double kMinSheetShare = 0.4;   // of the lines' pixels on the sheet's colour: a flat sheet, no photo
// Of a column's pixels on the lines' rows: on the sheet's colour for a
// blank column, and the chat background for the sheet's edge (a bubble's
// tail beside a line covers more of them than the rest).
constexpr double kBlankColumnShare = 0.75;
constexpr double kBackgroundColumnShare = 0.25;
constexpr float kInkLightnessShare = 0.75f;  // of the background's lightness, at the most: a pixel of print
constexpr int kInkMinPixels = 2;          // off the sheet in a column of ink (a JPEG's stray pixel is one)
constexpr double kFrameAt100 = 3.0;       // px at 100 %: a picture's frame or a bubble's blended edge, at most
constexpr double kCornerAt100 = 8.0;      // px at 100 %: a bubble's or a picture's rounded corner, at most
constexpr double kGroundAt100 = 8.0;      // px at 100 %: the least ground round a cut-out of a bubble or a card
// The summed distance of the sheet from the chat background, in the look's
// colour tolerances, below which no sheet stands apart from it.
constexpr float kMinSheetContrast = 0.5f;
// Glyph heights of bare sheet within a line's row: a receipt's or a
// table's columns, never the blank between a bubble's words.
constexpr double kInnerBlankGlyphs = 3.0;
constexpr int kMinLineRows = 4;
// A text bubble pads its lines by 6 px and more at 100 %; a line nearer
// its sheet's edge than this is flush with it.
constexpr double kFlushAt100 = 4.0;
// Glyph heights one side of the widest line may show more blank than the
// other: a full-width stop or a short reply under the bubble's least
// width ends a glyph or so short of the padding.
constexpr double kLopsidedGlyphs = 3.0;
// A white or grey sheet: its channels lie within this many colour
// tolerances of each other.
constexpr float kNeutralTolerances = 2.f;
constexpr int kCuesOnReceivedFill = 2;   // cues a sheet in the received bubbles' fill needs
constexpr float kLightSheetShare = 0.9f;  // of the background's lightness, at the least: a light sheet

// The rects of the OCR lines inside `rect` that read some text, clipped to
// the image.
std::vector<cv::Rect> line_rects(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  std::vector<cv::Rect> out;
  for (const IRect& r : text_rows_inside(rect, boxes)) {
    const cv::Rect line = cv::Rect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1) & cv::Rect(0, 0, bgr.cols, bgr.rows);
    if (line.width >= kMinLineRows && line.height >= kMinLineRows) out.push_back(line);
  }
  return out;
}

cv::Rect union_of(const std::vector<cv::Rect>& rects) {
  cv::Rect out = rects.front();
  for (const cv::Rect& r : rects) out |= r;
  return out;
}

// A pixel on the sheet: within the tolerance of its colour and nearer it
// than the chat background (a light grey sheet may lie a few levels off it).
using OnSheet = FillPixels;

double share_on(const cv::Mat& patch, const OnSheet& on_sheet) {
  int on = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    for (int x = 0; x < patch.cols; ++x) on += on_sheet(row[x]);
  }
  return static_cast<double>(on) / std::max(1, patch.rows * patch.cols);
}

// How one column of the lines' band shows: blank sheet, the chat
// background beside the sheet, or something else (ink, a frame, an icon,
// the ground round the sheet).
enum class Column { kBlank, kBackground, kOther };

struct ColumnReader {
  const cv::Mat& bgr;
  cv::Rect band;
  OnSheet on_sheet;
  BackgroundPixels on_background;

  bool inside(int x) const { return x >= 0 && x < bgr.cols; }
  Column operator()(int x) const {
    int sheet = 0, background = 0;
    for (int y = band.y; y < band.y + band.height; ++y) {
      const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
      sheet += on_sheet(p);
      background += on_background(p);
    }
    if (sheet >= kBlankColumnShare * band.height) return Column::kBlank;
    if (background >= kBackgroundColumnShare * band.height) return Column::kBackground;
    return Column::kOther;
  }
  // Does the column hold print: a pixel well darker than the chat
  // background (a bubble's edge blended into the background, a JPEG's
  // ringing round it, a bubble's fill round a quote's panel are lighter)?
  bool holds_ink(int x) const {
    const float darkest = kInkLightnessShare * lightness(to_bgrf(on_sheet.background));
    for (int y = band.y; y < band.y + band.height; ++y)
      if (lightness(to_bgrf(bgr.at<cv::Vec3b>(y, x))) < darkest) return true;
    return false;
  }
  int off_sheet(int x) const {
    int off = 0;
    for (int y = band.y; y < band.y + band.height; ++y) off += !on_sheet(bgr.at<cv::Vec3b>(y, x));
    return off;
  }
  // The column's one colour, where nearly all of it lies within `within`
  // of one (the middle row's); nullopt for ink, an icon, a photo or a
  // bubble's tail against the background.
  std::optional<cv::Vec3b> flat_colour(int x, float within) const {
    const cv::Vec3b c = bgr.at<cv::Vec3b>(band.y + band.height / 2, x);
    int near = 0;
    for (int y = band.y; y < band.y + band.height; ++y) near += colour_distance(bgr.at<cv::Vec3b>(y, x), c) <= within;
    if (near < kBlankColumnShare * band.height) return std::nullopt;
    return c;
  }
};

// The first and one past the last column of the lines' band that hold ink.
std::pair<int, int> ink_columns(const ColumnReader& read) {
  int first = read.band.x + read.band.width, last = read.band.x - 1;
  for (int x = read.band.x; x < read.band.x + read.band.width; ++x)
    if (read.off_sheet(x) >= kInkMinPixels) first = std::min(first, x), last = std::max(last, x);
  return {first, last + 1};
}

// The widest run of blank columns between two columns of ink: a gap
// within the lines' rows where every line leaves the sheet bare.
int widest_inner_blank(const ColumnReader& read, int ink_x1, int ink_x2) {
  int widest = 0, run = 0;
  for (int x = ink_x1; x < ink_x2; ++x) {
    run = read(x) == Column::kBlank ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  return widest;
}

// Does a ground of one flat colour of its own, darker than the sheet and
// at least `min_w` columns wide, ring the sheet from column `x` in
// direction `step` out to the chat background or the screenshot's edge: a
// picture of a bubble or a card on the ground it was cut from?  A bubble's
// fill round a quote's panel, lighter than the panel or the fill the look
// measured, is no ground.
bool ringed_by_ground(const ColumnReader& read, int x, int step, int min_w, const PageLook& look) {
  const float tolerance = look.colour_tolerance();
  const std::optional<cv::Vec3b> ground = read.flat_colour(x, tolerance);
  if (!ground || is_bubble_fill(*ground, look) ||
      colour_gap((*ground)[0], (*ground)[1], (*ground)[2], look.background) <= tolerance ||
      lightness(to_bgrf(*ground)) >= lightness(to_bgrf(read.on_sheet.fill)))
    return false;
  int w = 0;
  for (; read.inside(x) && read(x) != Column::kBackground; x += step, ++w) {
    const std::optional<cv::Vec3b> c = read.flat_colour(x, tolerance);
    if (!c || colour_distance(*c, *ground) > tolerance) break;
  }
  return w >= min_w && (!read.inside(x) || read(x) == Column::kBackground);
}

struct Side {
  std::optional<int> blank;  // px of blank sheet from the ink to the sheet's edge
  bool in_bubble = false;    // a bubble's fill lies round the sheet there: a quote's panel
  bool ringed = false;       // a ground of its own rings the sheet there
  int blank_to_ink = 0;      // px of blank sheet from the ink to other print on its rows
};

// The blank columns beside the ink, walking from column `start` in
// direction `step` to the sheet's edge: the chat background, or a frame a
// few columns thick before it.  Unknown where the walk meets the
// screenshot's edge (the view cuts the sheet there) or other ink (an icon,
// more print).
Side blank_beside(const ColumnReader& read, int start, int step, int frame, int ground_w, const PageLook& look) {
  int x = start;
  while (read.inside(x) && read(x) == Column::kBlank) x += step;
  if (!read.inside(x)) return {};
  const int blank = std::abs(x - start);
  for (int d = 0; d <= frame; ++d) {
    const int at = x + step * d;
    if (!read.inside(at)) return {};
    if (read(at) == Column::kBackground) return {blank, false};
  }
  for (int d = 0; d <= frame && read.inside(x + step * d); ++d) {
    const std::optional<cv::Vec3b> beyond = read.flat_colour(x + step * d, look.colour_tolerance());
    if (beyond && is_bubble_fill(*beyond, look)) return {std::nullopt, true};
  }
  return {std::nullopt, false, ringed_by_ground(read, x, step, ground_w, look), read.holds_ink(x) ? blank : 0};
}

// Does the sheet run on from the lines' band to the screenshot's top or
// bottom edge in column `x` (a blank column beside the ink): a sheet the
// view cuts, whose lines in view may be a bubble's last and shortest?
bool runs_past_view(const ColumnReader& read, int x) {
  if (!read.inside(x)) return false;
  const auto runs_to = [&](int y, int step) {
    while (y >= 0 && y < read.bgr.rows && read.on_sheet(read.bgr.at<cv::Vec3b>(y, x))) y += step;
    return y < 0 || y >= read.bgr.rows;
  };
  return runs_to(read.band.y - 1, -1) || runs_to(read.band.y + read.band.height, +1);
}

// Does one of the OCR lines inside `rect` stand beside a voice bubble's
// sound wave?  Its icon is no print, and its bubble's length goes with
// the voice's, not with its text.
bool beside_voice_wave(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) {
    return centre_inside(rect, b) && voice_bubble_with_wave(bgr, box_pixels(b));
  });
}

// Does the sheet hold more print above or below the lines' band, in
// [x1, x2) (its corners left out): the other lines of a bubble the block
// holds one line of, a quote's panel over a short reply?  Rows are read up
// and down while column `probe` (blank beside the ink) stays on the sheet.
bool sheet_holds_more_print(const ColumnReader& read, int probe, int x1, int x2) {
  if (!read.inside(probe) || x1 >= x2) return false;
  const auto print_on = [&](int y, int step) {
    for (; y >= 0 && y < read.bgr.rows && read.on_sheet(read.bgr.at<cv::Vec3b>(y, probe)); y += step) {
      int off = 0;
      for (int x = x1; x < x2; ++x) off += !read.on_sheet(read.bgr.at<cv::Vec3b>(y, x));
      if (off >= kInkMinPixels) return true;
    }
    return false;
  };
  return print_on(read.band.y - 1, -1) || print_on(read.band.y + read.band.height, +1);
}

bool is_light_neutral(const cv::Vec3b& c, const PageLook& look) {
  const int spread = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
  return spread <= kNeutralTolerances * look.colour_tolerance() &&
         lightness(to_bgrf(c)) >= kLightSheetShare * lightness(look.background);
}

}  // namespace

std::optional<SheetInsets> lines_insets_on_sheet(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  const std::vector<cv::Rect> lines = line_rects(bgr, rect, boxes);
  if (lines.empty()) return std::nullopt;
  const cv::Rect band = union_of(lines);
  const PageLook look = look_for(bgr);
  const float tolerance = look.colour_tolerance();
  const cv::Vec3b sheet = most_frequent_colour(bgr(band));
  if (fill_of(sheet, look) == Fill::kBackground ||
      colour_gap(sheet[0], sheet[1], sheet[2], look.background) < kMinSheetContrast * tolerance)
    return std::nullopt;
  const OnSheet on_sheet{sheet, to_pixel(look.background), kSheetTolerances * tolerance};
  if (share_on(bgr(band), on_sheet) < kMinSheetShare) return std::nullopt;
  const int frame = std::max(1, static_cast<int>(std::lround(look.px(kFrameAt100))));
  const int ground_w = std::max(2, static_cast<int>(std::lround(look.px(kGroundAt100))));
  SheetInsets out;
  out.sheet = sheet;
  // Each line on its own rows: the sheet's edges it meets, the gaps within
  // its row.  The lines lie on one sheet where they meet the same edges.
  int ink_x1 = bgr.cols, ink_x2 = -1;
  std::vector<int> lefts, rights;
  for (const cv::Rect& line : lines) {
    const ColumnReader read{bgr, line, on_sheet, BackgroundPixels(look)};
    const auto [x1, x2] = ink_columns(read);
    if (x1 >= x2) continue;
    ink_x1 = std::min(ink_x1, x1);
    ink_x2 = std::max(ink_x2, x2);
    const Side left = blank_beside(read, x1 - 1, -1, frame, ground_w, look);
    const Side right = blank_beside(read, x2, +1, frame, ground_w, look);
    if (left.blank) lefts.push_back(x1 - *left.blank);
    if (right.blank) rights.push_back(x2 + *right.blank);
    out.ringed = out.ringed || left.ringed || right.ringed;
    out.in_bubble = out.in_bubble || left.in_bubble || right.in_bubble;
    out.inner_blank = std::max({out.inner_blank, widest_inner_blank(read, x1, x2), left.blank_to_ink,
                                right.blank_to_ink});
    out.cut = out.cut || runs_past_view(read, x1 - 1) || runs_past_view(read, x2);
  }
  if (ink_x1 >= ink_x2) return std::nullopt;
  const auto one_edge = [frame](const std::vector<int>& edges) -> std::optional<int> {
    if (edges.empty()) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(edges.begin(), edges.end());
    if (*hi - *lo > frame) return std::nullopt;
    return *lo;
  };
  const std::optional<int> sheet_x1 = one_edge(lefts), sheet_x2 = one_edge(rights);
  if (sheet_x1) out.left = ink_x1 - *sheet_x1;
  if (sheet_x2) out.right = *sheet_x2 - ink_x2;
  if (sheet_x1 && sheet_x2) {
    const ColumnReader read{bgr, band, on_sheet, BackgroundPixels(look)};
    const int corner = static_cast<int>(std::lround(look.px(kCornerAt100)));
    out.more_print = sheet_holds_more_print(read, ink_x1 - 1 - *out.left / 2, *sheet_x1 + corner, *sheet_x2 - corner);
  }
  return out;
}

bool lines_stand_off_bubble_padding(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  const PageLook& look = page_look();
  if (!look.measured) return false;
  const std::optional<SheetInsets> insets = lines_insets_on_sheet(bgr, rect, boxes);
  if (!insets || insets->in_bubble || !is_light_neutral(insets->sheet, look) || beside_voice_wave(bgr, rect, boxes))
    return false;
  const Fill fill = fill_of(insets->sheet, look);
  if (fill == Fill::kOwn) return false;
  const double flush = look.px(kFlushAt100);
  const auto is_flush = [flush](const std::optional<int>& blank) { return blank && *blank < flush; };
  const bool lopsided = !insets->cut && !insets->more_print && insets->left && insets->right &&
                        std::abs(*insets->left - *insets->right) > kLopsidedGlyphs * look.glyph_unit();
  const int cues = insets->ringed + (insets->inner_blank > kInnerBlankGlyphs * look.glyph_unit()) +
                   (is_flush(insets->left) || is_flush(insets->right)) + lopsided;
  // On the received bubbles' own fill one cue is too little: other clients
  // pad or fill their bubbles otherwise.
  return cues >= (fill == Fill::kReceived ? kCuesOnReceivedFill : 1);
}

}  // namespace kx::chatlens
