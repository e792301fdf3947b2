#include "chatlens/pixels/flat_fill.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_counts.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {
namespace {

constexpr int kTextPad = 3;               // px around a text rect left out: anti-aliased ink
constexpr int kMinJudgedPixels = 64;      // fewer pixels outside the text say nothing
constexpr std::size_t kFillColours = 3;   // a bubble's fill, the background at its corners, an avatar
constexpr int kFillTolerance = 30;        // summed |b|+|g|+|r| from a fill colour
// A drawn fill is one exact colour; a photo, even blurred and darkened, only
// comes near its colours.  The tests that work without OCR lines, or with
// a single line, ask for the drawn fill.
constexpr int kDrawnFillTolerance = 6;
// A bubble's pixels outside its lines are flat to well above this share
// (0.99 in practice, its icons and tail included); a photo's stay under 0.3.
constexpr double kFlatFillMinShare = 0.8;
constexpr double kSheetMinShare = 0.6;         // of the pixels round the lines on a foreign sheet's colour
constexpr int kNeutralSheetSpread = 8;         // max - min channel of a grey or white sheet
constexpr float kDarkSheetShare = 0.5f;        // of the background's lightness: a dark sheet
constexpr float kBackgroundTolerance = 12.f;   // summed distance of a background pixel
constexpr double kBackgroundRowShare = 0.97;   // of a row's pixels, for a background row
// Summed distance from the leading colour, or from the background, of the
// pixels that have that colour: a faint bubble 8 levels off the background
// has a fill of its own.
constexpr int kExactFillTolerance = 6;
// Ink on the background: this much background and no colour above this share
// (glyph boxes measure 0.2-0.6 and at most 0.27; bubbles at least 0.39 of fill
// with up to 0.26 of background, their tail or their nickname row; pictures
// no background at all).
constexpr double kInkMinBackgroundShare = 0.1;
constexpr double kInkMaxFillShare = 0.35;
constexpr double kOwnFillMinShare = 0.39;      // a bubble's fill, at the least measured
// Ink found from the pixels: the inner part leaves out a bubble's rounded
// corners, its tail and the background beside them.
constexpr double kInkInsetShare = 0.12;        // of the rect's side, cut from each edge
constexpr int kInkMinInset = 4;
constexpr int kInkMinInner = 12;               // px each way the inner part keeps at least
constexpr int kInkRowMinPixels = 2;            // ink pixels that make a row an ink row
constexpr int kInkMinPixels = 12;              // a glyph's worth of ink
constexpr double kInnerFillMinShare = 0.55;    // of the inner pixels on the fill colour
constexpr double kInkMaxRowShare = 0.85;       // of the inner rows: lines leave fill rows free
constexpr int kBandPad = 3;                    // rows above and below a line in its band
constexpr double kFrameMinShare = 0.9;         // of a side column's rows on the bubble's fill
constexpr std::size_t kMaxUnreadLines = 2;     // rows of ink a bubble the engine read nothing of shows
constexpr double kLineBandShare = 0.5;         // of a glyph's height: the band judged around a line
// One line of glyphs can show as several bands of ink rows: a "?" or an "i"
// parts its dot from its stroke, and a JPEG copy leaves rows of its glyphs'
// faint ringing off the ink.  Bands this close (in glyph heights) whose
// rows together stay within a line's ink are one line.
constexpr double kLineBandGapShare = 0.15;
constexpr double kLineInkSpanShare = 1.3;
// Of the look's colour tolerance: the reach of a bubble's fill that a JPEG
// copy scatters (24 levels on a clean screenshot, as text_bubble's).
constexpr float kLookFillTolerances = 8.f / 3.f;

cv::Rect clipped(const cv::Mat& bgr, IRect rect) {
  return cv::Rect(rect.x1, rect.y1, std::max(0, rect.x2 - rect.x1), std::max(0, rect.y2 - rect.y1)) &
         cv::Rect(0, 0, bgr.cols, bgr.rows);
}

// Which pixels of the clipped rect `r` lie outside every padded text rect.
cv::Mat outside_text_mask(cv::Rect r, const std::vector<IRect>& text_rects) {
  cv::Mat mask(r.height, r.width, CV_8U, cv::Scalar(1));
  for (const IRect& t : text_rects) {
    const cv::Rect padded = cv::Rect(t.x1 - kTextPad - r.x, t.y1 - kTextPad - r.y, t.x2 - t.x1 + 2 * kTextPad,
                                     t.y2 - t.y1 + 2 * kTextPad) &
                            cv::Rect(0, 0, r.width, r.height);
    if (padded.area() > 0) mask(padded).setTo(0);
  }
  return mask;
}

bool near_colour(const cv::Vec3b& p, const cv::Vec3b& c, int tolerance = kFillTolerance) {
  return colour_distance(p, c) <= tolerance;
}

// The most frequent exact colours among the judged pixels, most frequent
// first (ties: the lower colour key first).  A run of one colour along a row
// is counted at once.
std::vector<cv::Vec3b> leading_colours(const cv::Mat& patch, const cv::Mat& mask) {
  ColourCounts counts;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    const auto* keep = mask.ptr<std::uint8_t>(y);
    std::uint32_t run_key = 0;
    int run = 0;
    for (int x = 0; x < patch.cols; ++x) {
      if (!keep[x]) continue;
      const std::uint32_t key = colour_key(row[x]);
      if (run > 0 && key == run_key) {
        ++run;
        continue;
      }
      if (run > 0) counts.add(run_key, run);
      run_key = key;
      run = 1;
    }
    if (run > 0) counts.add(run_key, run);
  }
  std::vector<cv::Vec3b> out;
  for (const std::uint32_t key : counts.leading(kFillColours)) out.push_back(colour_of(key));
  return out;
}

bool is_background_pixel(const cv::Vec3b& p, const BgrF& bg) {
  return background_distance(p[0], p[1], p[2], bg) <= kBackgroundTolerance;
}

bool is_background_row(const cv::Mat& patch, int y, const BgrF& bg) {
  const auto* row = patch.ptr<cv::Vec3b>(y);
  int near = 0;
  for (int x = 0; x < patch.cols; ++x)
    if (is_background_pixel(row[x], bg)) ++near;
  return near >= kBackgroundRowShare * patch.cols;
}

bool off_colour(const cv::Vec3b& p, const cv::Vec3b& c) { return !near_colour(p, c); }

cv::Rect inner_part(cv::Rect r) {
  const int dx = std::max(kInkMinInset, static_cast<int>(r.width * kInkInsetShare));
  const int dy = std::max(kInkMinInset, static_cast<int>(r.height * kInkInsetShare));
  return {r.x + dx, r.y + dy, std::max(0, r.width - 2 * dx), std::max(0, r.height - 2 * dy)};
}

// Can one colour have `share` of the patch's pixels within `tolerance`
// (summed over the channels) of it?  Those pixels lie within the tolerance
// of its level in each channel alone, so no channel may lack a span of
// levels that wide holding that many.  A photo fails at once, before its
// many colours are counted.
bool one_colour_can_hold(const cv::Mat& patch, int tolerance, double share) {
  std::array<std::array<int, 256>, 3> levels{};
  for (int y = 0; y < patch.rows; ++y) {
    const std::uint8_t* p = patch.ptr<std::uint8_t>(y);
    for (int x = 0; x < patch.cols; ++x, p += 3) {
      ++levels[0][p[0]];
      ++levels[1][p[1]];
      ++levels[2][p[2]];
    }
  }
  const double area = static_cast<double>(patch.total());
  const int span = 2 * tolerance + 1;
  for (const std::array<int, 256>& channel : levels) {
    int within = 0, most = 0;
    for (int v = 0; v < 256; ++v) {
      within += channel[v] - (v >= span ? channel[v - span] : 0);
      most = std::max(most, within);
    }
    if (most / area < share) return false;
  }
  return true;
}

// The colour that fills the inner part of `r`: its most frequent exact
// colour, when one colour can hold enough of it within `flat_tolerance`.
// Given a look, the bubble fill that fills it: the most frequent exact
// colour among its pixels that show a bubble's fill (ink and a photo's
// colours are never counted).
std::optional<cv::Vec3b> inner_fill(const cv::Mat& bgr, cv::Rect r, int flat_tolerance,
                                    const PageLook* look = nullptr) {
  const cv::Rect in = inner_part(r);
  if (in.width < kInkMinInner || in.height < kInkMinInner) return std::nullopt;
  const cv::Mat patch = bgr(in);
  if (!one_colour_can_hold(patch, flat_tolerance, kInnerFillMinShare)) return std::nullopt;
  cv::Mat judged(patch.size(), CV_8U, cv::Scalar(1));
  if (look) cv::bitwise_or(fill_mask(patch, Fill::kReceived, *look), fill_mask(patch, Fill::kOwn, *look), judged);
  const std::vector<cv::Vec3b> leading = leading_colours(patch, judged);
  if (leading.empty() || (look && !is_bubble_fill(leading.front(), *look))) return std::nullopt;
  return leading.front();
}

// The runs of rows of the inner part of `r` that hold ink (pixels off the
// inner part's `fill`, see inner_fill), each with the columns its ink
// spans; empty when too few of the inner pixels lie within
// `flat_tolerance` of the fill, too little ink, or ink in nearly every
// row.  Given a look, the chat background and the bubble's edge blended
// into it are no ink.
std::vector<IRect> ink_bands_on(const cv::Mat& bgr, cv::Rect r, const cv::Vec3b& fill, const PageLook* look,
                                int flat_tolerance) {
  const cv::Rect in = inner_part(r);
  const cv::Mat patch = bgr(in);
  const BgrF fill_f{static_cast<float>(fill[0]), static_cast<float>(fill[1]), static_cast<float>(fill[2])};
  const int on_fill = cv::countNonZero(near_colour_mask(patch, fill_f, static_cast<float>(flat_tolerance)));
  if (on_fill < kInnerFillMinShare * in.area()) return {};
  std::vector<IRect> bands;
  int ink_total = 0, ink_rows = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    int count = 0, x1 = patch.cols, x2 = -1;
    for (int x = 0; x < patch.cols; ++x) {
      if (!off_colour(row[x], fill)) continue;
      if (look && is_background_pixel(row[x], *look)) continue;  // a margin beside the bubble, no ink
      // The bubble's edge and tail, blended into the background (and
      // smeared by a JPEG copy): no ink either.
      if (look && look->measured && is_fill_edge_blend(row[x], fill_f, *look)) continue;
      ++count;
      x1 = std::min(x1, x);
      x2 = x;
    }
    ink_total += count;
    if (count < kInkRowMinPixels) continue;
    ++ink_rows;
    const IRect line{in.x + x1, in.y + y, in.x + x2 + 1, in.y + y + 1};
    if (!bands.empty() && bands.back().y2 == line.y1) {
      IRect& b = bands.back();
      b = {std::min(b.x1, line.x1), b.y1, std::max(b.x2, line.x2), line.y2};
    } else {
      bands.push_back(line);
    }
  }
  if (ink_total < kInkMinPixels || ink_rows > kInkMaxRowShare * in.height) return {};
  return bands;
}

// The ink bands of `r` on the fill of its inner part (see inner_fill and
// ink_bands_on), with the plain drawn colour's tolerance.
std::vector<IRect> ink_bands(const cv::Mat& bgr, cv::Rect r) {
  const std::optional<cv::Vec3b> fill = inner_fill(bgr, r, kDrawnFillTolerance);
  if (!fill) return {};
  return ink_bands_on(bgr, r, *fill, nullptr, kDrawnFillTolerance);
}

double fill_share_within(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects, int tolerance) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return -1.0;
  const cv::Rect r = clipped(bgr, rect);
  if (r.area() <= 0) return -1.0;
  const cv::Mat patch = bgr(r);
  const cv::Mat mask = outside_text_mask(r, text_rects);
  const int judged = cv::countNonZero(mask);
  if (judged < kMinJudgedPixels) return -1.0;
  const std::vector<cv::Vec3b> fills = leading_colours(patch, mask);
  const auto near_a_fill = [&](const cv::Vec3b& p) {
    return std::any_of(fills.begin(), fills.end(), [&](const cv::Vec3b& c) { return near_colour(p, c, tolerance); });
  };
  int flat = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    const auto* keep = mask.ptr<std::uint8_t>(y);
    // A pixel of the colour just judged shares its answer.
    std::uint32_t last_key = 0xFFFFFFFFu;
    bool last_near = false;
    for (int x = 0; x < patch.cols; ++x) {
      if (!keep[x]) continue;
      const std::uint32_t key = colour_key(row[x]);
      if (key != last_key) {
        last_key = key;
        last_near = near_a_fill(row[x]);
      }
      flat += last_near;
    }
  }
  return static_cast<double>(flat) / judged;
}

// The colour of the column `x` of `r` (its corner rows left out) when the
// column is one drawn colour, as the fill beside a bubble's content is.
std::optional<cv::Vec3b> drawn_column_colour(const cv::Mat& bgr, cv::Rect r, int x) {
  const int dy = std::max(kInkMinInset, static_cast<int>(r.height * kInkInsetShare));
  if (x < r.x || x >= r.x + r.width || r.height - 2 * dy < kInkMinInner) return std::nullopt;
  const cv::Vec3b first = bgr.at<cv::Vec3b>(r.y + dy, x);
  int on = 0;
  for (int y = r.y + dy; y < r.y + r.height - dy; ++y) on += near_colour(bgr.at<cv::Vec3b>(y, x), first, kDrawnFillTolerance);
  if (on < kFrameMinShare * (r.height - 2 * dy)) return std::nullopt;
  return first;
}

// The bubble fill that frames `r` on its left or right side (the other may
// hold the tail): a drawn colour down the side column that is not the chat
// background.  A photo or a thumbnail has no such edge, and a margin of
// background beside one is none.
std::optional<cv::Vec3b> framing_fill(const cv::Mat& bgr, cv::Rect r) {
  const BgrF chat_bg = chat_background(bgr);
  for (int x : {r.x + kInkMinInset, r.x + r.width - 1 - kInkMinInset}) {
    const std::optional<cv::Vec3b> fill = drawn_column_colour(bgr, r, x);
    if (fill && background_distance((*fill)[0], (*fill)[1], (*fill)[2], chat_bg) > kBackgroundTolerance) return fill;
  }
  return std::nullopt;
}

// Is the band of `r` across the line's rows (a little padded), the line
// left out, on the fill colour, its rest (the background beside the bubble)
// on drawn colours too?
bool line_band_on_fill(const cv::Mat& bgr, cv::Rect r, IRect line, const cv::Vec3b& fill) {
  const IRect band{r.x, std::max(r.y, line.y1 - kBandPad), r.x + r.width, std::min(r.y + r.height, line.y2 + kBandPad)};
  const cv::Rect b = clipped(bgr, band);
  if (b.area() <= 0) return false;
  const cv::Mat mask = outside_text_mask(b, {line});
  const std::vector<cv::Vec3b> leading = leading_colours(bgr(b), mask);
  return !leading.empty() && near_colour(leading.front(), fill, kDrawnFillTolerance) &&
         fill_share_within(bgr, band, {line}, kDrawnFillTolerance) >= kFlatFillMinShare;
}

// The same on a drawn fill: the judged pixels on the leading colours exactly.
bool text_rows_sit_on_drawn_fill(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects) {
  return !text_rects.empty() && fill_share_within(bgr, rect, text_rects, kDrawnFillTolerance) >= kFlatFillMinShare;
}

// The summed channel distance within which a pixel shows a bubble's fill
// under the look: a few times its colour tolerance.
int look_fill_tolerance(const PageLook& look) {
  return static_cast<int>(std::lround(kLookFillTolerances * look.colour_tolerance()));
}

// How many lines of glyphs the ink bands (top down) show: a band joins the
// line above when the gap between them and the line's whole span stay
// within a line's ink, in the look's glyph height.
std::size_t ink_lines(const std::vector<IRect>& bands, const PageLook& look) {
  const double glyph = look.glyph_unit();
  const int max_gap = std::max(1, static_cast<int>(std::lround(kLineBandGapShare * glyph)));
  const double max_span = kLineInkSpanShare * glyph;
  std::size_t lines = 0;
  int line_top = 0, line_bottom = 0;
  for (const IRect& b : bands) {
    if (lines > 0 && b.y1 - line_bottom <= max_gap && b.y2 - line_top <= max_span) {
      line_bottom = b.y2;
      continue;
    }
    ++lines;
    line_top = b.y1;
    line_bottom = b.y2;
  }
  return lines;
}

// Ink in rows on a bubble's fill that the engine read no line of: the one
// or two lines of a short bubble (the chat background beside it, where the
// rect reaches past the bubble, is no ink).  A document, a table or an app's screen
// on a flat page shows many more rows of ink than a bubble the engine
// missed whole, and a video thumbnail's dark flat area around its play
// mark is no bubble's fill.  Where the look measured the bubbles' fills, a
// fill it tells a bubble's is flat to within the look's fill tolerance: a
// JPEG copy scatters a green or blue fill's exact colours past a drawn
// colour's few levels.
bool unread_bubble_lines_on_fill(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const cv::Rect r = clipped(bgr, rect);
  if (r.area() <= 0) return false;
  const PageLook look = look_for(bgr);
  const int tolerance = look.measured ? std::max(kDrawnFillTolerance, look_fill_tolerance(look)) : kDrawnFillTolerance;
  const std::optional<cv::Vec3b> fill = inner_fill(bgr, r, tolerance, &look);
  if (!fill) return false;
  const std::vector<IRect> bands = ink_bands_on(bgr, r, *fill, &look, tolerance);
  return !bands.empty() && ink_lines(bands, look) <= kMaxUnreadLines &&
         fill_share_within(bgr, rect, bands, tolerance) >= kFlatFillMinShare;
}

}  // namespace

FillShares fill_shares(const cv::Mat& bgr, IRect rect, const BgrF& bg) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return {};
  const cv::Rect r = clipped(bgr, rect);
  if (r.area() <= 0) return {};
  const cv::Mat patch = bgr(r);
  cv::Mat off_background(patch.size(), CV_8U);
  int background = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    auto* keep = off_background.ptr<std::uint8_t>(y);
    for (int x = 0; x < patch.cols; ++x) {
      const bool on_background = background_distance(row[x][0], row[x][1], row[x][2], bg) <= kExactFillTolerance;
      background += on_background ? 1 : 0;
      keep[x] = on_background ? 0 : 1;
    }
  }
  const double area = static_cast<double>(r.area());
  FillShares shares{background / area, 0.0};
  const std::vector<cv::Vec3b> leading = leading_colours(patch, off_background);
  if (leading.empty()) return shares;
  int fill = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    for (int x = 0; x < patch.cols; ++x) fill += colour_distance(row[x], leading.front()) <= kExactFillTolerance ? 1 : 0;
  }
  shares.fill = fill / area;
  return shares;
}

bool is_ink_on_background(const cv::Mat& bgr, IRect rect, const BgrF& bg) {
  const FillShares shares = fill_shares(bgr, rect, bg);
  return shares.background >= kInkMinBackgroundShare && shares.fill < kInkMaxFillShare;
}

bool shows_own_fill(const cv::Mat& bgr, IRect rect, const BgrF& bg) {
  return fill_shares(bgr, rect, bg).fill >= kOwnFillMinShare;
}


double flat_fill_share(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects) {
  return fill_share_within(bgr, rect, text_rects, kFillTolerance);
}

// The question of the flat share outside these text rects, by their place
// in the region: a block and its lines are asked about by several passes.
std::string flat_share_question(cv::Rect region, const std::vector<IRect>& text_rects) {
  std::string question = "flat_fill_share";
  for (const IRect& t : text_rects)
    for (const int v : {t.x1 - region.x, t.y1 - region.y, t.x2 - region.x, t.y2 - region.y})
      question += ' ' + std::to_string(v);
  return question;
}

bool text_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect, const std::vector<IRect>& text_rects) {
  if (text_rects.empty()) return false;
  const cv::Rect r = bgr.empty() ? cv::Rect() : clipped(bgr, rect);
  if (r.area() <= 0) return flat_fill_share(bgr, rect, text_rects) >= kFlatFillMinShare;
  const double share = detect_once<double>(flat_share_question(r, text_rects), bgr(r),
                                           [&] { return flat_fill_share(bgr, rect, text_rects); });
  return share >= kFlatFillMinShare;
}

bool ocr_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  return text_rows_sit_on_flat_fill(bgr, rect, text_rows_inside(rect, boxes));
}

bool ocr_row_sits_on_framing_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const cv::Rect r = clipped(bgr, rect);
  if (r.width <= 2 * kInkMinInset || r.height <= 0) return false;
  const std::optional<cv::Vec3b> fill = framing_fill(bgr, r);
  if (!fill) return false;
  const std::vector<IRect> rows = text_rows_inside(rect, boxes);
  return std::any_of(rows.begin(), rows.end(), [&](const IRect& line) { return line_band_on_fill(bgr, r, line, *fill); });
}

bool line_sits_on_texture(const cv::Mat& bgr, IRect rect, const OcrBox& box) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const int pad = std::max(kTextPad + 1, static_cast<int>(std::lround(page_look().glyph_unit() * kLineBandShare)));
  const IRect line = box_pixels(box);
  const IRect band{std::max(rect.x1, line.x1 - pad), std::max(rect.y1, line.y1 - pad), std::min(rect.x2, line.x2 + pad),
                   std::min(rect.y2, line.y2 + pad)};
  const double share = flat_fill_share(bgr, band, {line});
  return share >= 0.0 && share < kFlatFillMinShare;
}

bool ink_rows_sit_on_flat_fill(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const cv::Rect r = clipped(bgr, rect);
  if (r.area() <= 0) return false;
  const std::vector<IRect> bands = ink_bands(bgr, r);
  return text_rows_sit_on_drawn_fill(bgr, rect, bands);
}

bool shows_bubble_fill(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  const std::vector<IRect> rows = text_rows_inside(rect, boxes);
  // The passes ask again about the same block: the answer depends on the
  // pixels, the rect and the rows inside it alone.
  std::string question = "bubble_fill";
  const auto add = [&question](const IRect& r) {
    question += ' ' + std::to_string(r.x1) + ',' + std::to_string(r.y1) + ',' + std::to_string(r.x2) + ',' +
                std::to_string(r.y2);
  };
  add(rect);
  std::for_each(rows.begin(), rows.end(), add);
  return detect_once<bool>(question, bgr, [&] {
    return text_rows_sit_on_drawn_fill(bgr, rect, rows) || ocr_row_sits_on_framing_fill(bgr, rect, boxes) ||
           unread_bubble_lines_on_fill(bgr, rect);
  });
}

bool rows_sit_on_foreign_sheet(const cv::Mat& bgr, IRect rect, const Boxes& boxes) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return false;
  const std::vector<IRect> rows = text_rows_inside(rect, boxes);
  const cv::Rect r = clipped(bgr, rect);
  if (rows.empty() || r.area() <= 0) return false;
  const cv::Mat patch = bgr(r);
  const cv::Mat mask = outside_text_mask(r, rows);
  const int judged = cv::countNonZero(mask);
  if (judged < kMinJudgedPixels) return false;
  const std::vector<cv::Vec3b> leading = leading_colours(patch, mask);
  if (leading.empty()) return false;
  // Neither the measured fills nor the client's usual ones, should the look
  // have measured a fill off some picture.
  PageLook usual = look;
  usual.received_fill.reset();
  usual.own_fill.reset();
  const cv::Vec3b sheet = leading.front();
  if (fill_of(sheet, look) != Fill::kNone || fill_of(sheet, usual) != Fill::kNone) return false;
  const BgrF sheet_f{static_cast<float>(sheet[0]), static_cast<float>(sheet[1]), static_cast<float>(sheet[2])};
  // A light grey sheet is a quote's panel as often as a card: a sheet
  // counts in colour, or dark.
  const int spread = std::max({sheet[0], sheet[1], sheet[2]}) - std::min({sheet[0], sheet[1], sheet[2]});
  if (spread <= kNeutralSheetSpread && lightness(sheet_f) > kDarkSheetShare * lightness(look.background)) return false;
  int on_sheet = 0;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    const auto* keep = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < patch.cols; ++x)
      if (keep[x] && look.same_colour(row[x][0], row[x][1], row[x][2], sheet_f)) ++on_sheet;
  }
  return on_sheet >= kSheetMinShare * judged;
}

bool rect_has_background_gap(const cv::Mat& bgr, IRect rect, const std::tuple<double, double, double>& chat_bg,
                             int min_rows) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const cv::Rect r = clipped(bgr, rect);
  if (r.area() <= 0) return false;
  const auto [b, g, rd] = chat_bg;
  const BgrF bg{static_cast<float>(b), static_cast<float>(g), static_cast<float>(rd)};
  const cv::Mat patch = bgr(r);
  bool seen_content = false;
  int run = 0;
  for (int y = 0; y < patch.rows; ++y) {
    if (is_background_row(patch, y, bg)) {
      if (seen_content) ++run;
      continue;
    }
    if (seen_content && run >= min_rows) return true;
    seen_content = true;
    run = 0;
  }
  return false;
}

}  // namespace kx::chatlens
