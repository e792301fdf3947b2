#include "chatlens/bubbles/image_like.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/dark_ink.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/bubbles/cutout_blocks.hpp"
#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/bubbles/rect_lists.hpp"
#include "chatlens/bubbles/texture_map.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/quotes/bar_detector.hpp"

namespace kx::chatlens {
namespace {

constexpr double kTextureSigma = 3.0;        // Gaussian window of the local variance
constexpr const char* kTextureMaskQuestion = "image_texture_mask";  // the analysis memory's name for the mask
constexpr double kFlatP75 = 45.0;            // p75 below this: a mostly flat screenshot
constexpr double kFlatMinThreshold = 60.0;
constexpr double kFlatP85Share = 0.72;
constexpr double kFlatP75Factor = 5.0;
constexpr double kBusyMinThreshold = 180.0;
constexpr int kKernel = 5;
// The lowest picture, in px at 100 %: a sticker's cartoon or a small
// landscape thumbnail stands lower than a small video thumbnail (56 px),
// but higher than a one-line text bubble (about 40 px), whose row the view's
// edge may cut.
constexpr double kMinHeightAt100 = 44.0;
// The lowest picture that shows little of the chat's fills, in px at 100 %:
// the client's smallest landscape thumbnails stand this high.
constexpr double kMinLowPictureAt100 = 34.0;
constexpr double kMinWidthAt100 = 48.0;   // px at 100 %: the narrowest picture
// px at 100 %: the narrowest picture that shows little of the chat's fills
// (a long screenshot, a small thumbnail), wider than a quote's or a
// scroll's bar.
constexpr double kMinNarrowWidthAt100 = 32.0;
constexpr int kMinCutHeight = 20;    // px of a picture cut by the view's edge that still count
constexpr double kMaxWidthShare = 0.75;
constexpr int kNearSquareSide = 72;   // px, in a screenshot of no measured look
constexpr double kNearSquareSlack = 18.0;   // px at 100 %: how far a near-square's sides differ
// A block of little spread that mostly shows the chat's fills (a light
// bubble with a few glyphs, the background) is no picture; a picture of
// few colours shows none of them.
constexpr double kMinTextureStd = 26.0;
constexpr double kMostlyFillShare = 0.5;
constexpr double kGreenMin = 160.0, kGreenLead = 20.0;
constexpr double kWhiteMin = 245.0, kWhiteMaxStd = 40.0;
constexpr int kDetectorYGap = 6;
constexpr double kDetectorOverlap = 0.5;
constexpr int kStackedTall = 72, kStackedGap = 10;   // merge: stacked tall blocks
constexpr double kCentredShare = 0.45, kCentredMin = 40.0;
// Background bands that part two blocks of one texture box, in px at 100 %:
// the client leaves at least this much background between two messages, and
// a nickname row stands this far above its message.
constexpr double kMinBackgroundGapAt100 = 3.0;
// A band of rows near the background (a JPEG copy's gap, the pictures'
// edges ringing into it) parts two blocks from this height, in px at 100 %:
// the client leaves 7 px and more between two messages of a run, and the
// rule of a light page, blurred, makes a band of three rows at any scale.
constexpr double kMinNearBackgroundGapAt100 = 4.5;
// How far in from the ends of the rows beside such a band its colour is
// judged, in px at 100 %.
constexpr double kBandEndWidthAt100 = 3.0;
// A part shorter than this beside a band is a line of text (a nickname row,
// a time), no picture: it leaves the block.
constexpr double kMinSplitPartAt100 = 20.0;
// The highest band, in px at 100 %, inside a picture whose flat areas show
// the background's colour (a white page, a light app screen): the space
// between a page's paragraphs or a screen's list and its button bar.
constexpr double kMaxInnerBandAt100 = 40.0;
// Share of a part's pixels off the background that show a bubble's fill
// where the part is that bubble's edge.
constexpr double kMinBubbleEdgeShare = 0.8;
// How far, in px at 100 %, an avatar's top may stand off its message's top.
constexpr double kAvatarTopSlackAt100 = 4.0;
// How far, in px at 100 %, a block may reach past a message column's edge
// and still stand within the column.
constexpr double kColumnSlackAt100 = 4.0;
constexpr double kMaxFlatMargin = 60.0;   // px at 100 %: the highest flat foot or head a picture's texture leaves
// A row of a picture or a bubble runs off the background for at least this
// many glyphs on end; a row of a line of text leaves the background for a
// stroke at a time, no longer than a glyph.  A nickname row drawn right on
// top of its picture (no band of background between them) ends where such
// a row begins.
constexpr double kMinSolidRunGlyphs = 2.5;
constexpr int kTileTextureReach = 12;      // px an avatar tile's edge reaches in the cleaned texture mask

double texture_threshold(const std::vector<float>& p) {
  const double p75 = p[0], p85 = p[1];
  if (p75 < kFlatP75) return std::max({kFlatMinThreshold, kFlatP85Share * p85, kFlatP75Factor * p75});
  return std::max(kBusyMinThreshold, p75);
}

// Where texture_threshold gives its floors whatever the percentiles: a
// mostly flat screenshot (p75 and p85 low enough that the factors stay under
// the flat floor; the bounds a thousandth inside, so that no rounding
// matters) and a busy one whose p75 lies under the busy floor.
std::vector<SettledThreshold> settled_texture_thresholds() {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  const auto p75_flat = static_cast<float>(kFlatMinThreshold / kFlatP75Factor * 0.999);
  const auto p85_flat = static_cast<float>(kFlatMinThreshold / kFlatP85Share * 0.999);
  return {{{{-kNone, p75_flat}, {-kNone, p85_flat}}, kFlatMinThreshold},
          {{{static_cast<float>(kFlatP75), static_cast<float>(kBusyMinThreshold)}, {-kNone, kNone}}, kBusyMinThreshold}};
}

// Pixels of local grey-level texture: a Gaussian window, a threshold from
// the 75th and 85th percentiles of the image's variance.
const TextureMaskRule& texture_rule() {
  static const TextureMaskRule rule{kTextureSigma,   {75.0, 85.0}, texture_threshold, {kKernel, 2, 1},
                                    settled_texture_thresholds()};
  return rule;
}

// A small near-square block: an avatar the tile finder missed.  In a
// screenshot of measured look, one no larger than its avatars can be; a
// larger one (a sticker, a small picture) is kept.
bool is_small_near_square(int cw, int ch, const PageLook& look) {
  const int side = look.measured ? largest_avatar_side(look) : kNearSquareSide;
  const double slack = look.measured ? look.px(kNearSquareSlack) : kNearSquareSlack;
  return cw < side && ch < side && std::abs(cw - ch) < slack;
}

// Does at least kMostlyFillShare of the patch show the background or a
// bubble's fill?
bool mostly_shows_fills(const cv::Mat& patch, const PageLook& look) {
  cv::Mat any = fill_mask(patch, Fill::kBackground, look);
  cv::bitwise_or(any, fill_mask(patch, Fill::kReceived, look), any);
  cv::bitwise_or(any, fill_mask(patch, Fill::kOwn, look), any);
  return cv::countNonZero(any) >= kMostlyFillShare * patch.total();
}

bool is_green_block(const std::map<std::string, double>& st) {
  const double g = st.at("mean_g");
  return g > kGreenMin && g > st.at("mean_r") + kGreenLead && g > st.at("mean_b") + kGreenLead;
}

bool is_flat_white_block(const std::map<std::string, double>& st) {
  return st.at("mean_r") > kWhiteMin && st.at("mean_g") > kWhiteMin && st.at("mean_b") > kWhiteMin &&
         st.at("std") < kWhiteMaxStd;
}

// The height floor, or for a region that the view's top or bottom edge
// cuts the lower floor of a cut picture.  Within an analysis, a block lower
// than a one-line bubble but higher than a line of text that shows little
// of the chat's fills is a low picture (a small landscape thumbnail): a
// bubble, whole or cut, shows its fill.
bool has_picture_height(const cv::Mat& bgr, const cv::Rect& b) {
  const PageLook& look = page_look();
  if (b.height >= look.px(kMinHeightAt100)) return true;
  if (look.measured && b.height >= look.px(kMinLowPictureAt100) && !mostly_shows_fills(bgr(b), look)) return true;
  return b.height >= kMinCutHeight && is_picture_cut_by_view_edge(bgr, {b.x, b.y, b.x + b.width, b.y + b.height});
}

// The size, shape and colour tests of one textured region, in order.
int avatar_slack(const PageLook& look) { return static_cast<int>(std::lround(look.px(kColumnSlackAt100))); }

// Does the look know where avatars stand or where the message columns end?
bool knows_message_columns(const PageLook& look) {
  return look.left_column_x || look.right_column_x || look.left_avatars || look.right_avatars;
}

bool overlaps_span(const IRect& r, const std::optional<ColumnSpan>& span) {
  return span && std::min(r.x2, span->x2) > std::max(r.x1, span->x1);
}

// Does the block stand within its side's message column by that column's
// measured edge (the received bubbles' left edge for a block in the left
// half of the view, the own bubbles' right edge in the right half)?
bool within_own_side_column(const IRect& r, const PageLook& look, int img_w, int slack) {
  if (r.x1 + r.x2 < img_w) return look.left_column_x && r.x1 >= *look.left_column_x - slack;
  return look.right_column_x && r.x2 <= *look.right_column_x + slack;
}

// Where avatars stand: across the columns of the avatar tiles, wholly left
// of the received bubbles' edge or right of the own bubbles' edge, or on
// an avatar tile that its side's column edge does not put within the
// column; where the look knows none of them, on an avatar tile.  A block
// within the message columns is no avatar, whatever the tile finder took
// it for (a sticker is as square as an avatar).
bool stands_where_avatars_do(const IRect& r, const std::vector<IRect>& tiles, const PageLook& look, int img_w,
                             int slack) {
  if (!knows_message_columns(look)) return lies_on_avatar_tile(r, tiles);
  if (overlaps_span(r, look.left_avatars) || overlaps_span(r, look.right_avatars) ||
      (look.left_column_x && r.x2 <= *look.left_column_x + slack) ||
      (look.right_column_x && r.x1 >= *look.right_column_x - slack))
    return true;
  return lies_on_avatar_tile(r, tiles) && !within_own_side_column(r, look, img_w, slack);
}

// Is the block wide enough for a picture: the narrowest picture's width,
// or, within an analysis, a narrower one that shows little of the chat's
// fills (a long screenshot, a small thumbnail; a short bubble shows its
// fill)?
bool has_picture_width(const cv::Mat& bgr, const PageLook& look, const cv::Rect& b) {
  if (b.width >= look.px(kMinWidthAt100)) return true;
  return look.measured && b.width >= look.px(kMinNarrowWidthAt100) && !mostly_shows_fills(bgr(b), look);
}

// The size, shape and colour tests of one textured region, in order.  A
// small near-square may be an avatar the tile finder missed, unless it
// stands within the message columns.  A block drawn on the background
// (`drawn_on_background`: most of its pixels in none of the chat's fills)
// is no green bubble nor white area, whatever its mean colour.
bool is_image_like_box(const cv::Mat& bgr, const PageLook& look, const cv::Rect& b, bool drawn_on_background = false) {
  const int w = bgr.cols;
  if (!has_picture_width(bgr, look, b) || !has_picture_height(bgr, b)) return false;
  if (b.width > kMaxWidthShare * w) return false;
  const IRect r{b.x, b.y, b.x + b.width, b.y + b.height};
  const bool off_avatars = knows_message_columns(look) && !stands_where_avatars_do(r, {}, look, w, avatar_slack(look));
  if (!off_avatars && is_small_near_square(b.width, b.height, look)) return false;
  const auto st = patch_stats(bgr, b.x, b.y, b.x + b.width, b.y + b.height);
  if (st.at("std") < kMinTextureStd && mostly_shows_fills(bgr(b), look)) return false;
  return drawn_on_background || (!is_green_block(st) && !is_flat_white_block(st));
}

int min_near_background_gap() {
  return std::max(2, static_cast<int>(std::lround(page_look().px(kMinNearBackgroundGapAt100))));
}
int min_background_gap() { return std::max(2, static_cast<int>(std::lround(page_look().px(kMinBackgroundGapAt100)))); }
int min_split_part() { return static_cast<int>(std::lround(page_look().px(kMinSplitPartAt100))); }

// How a row of a block reads against the chat background.
enum class RowLook { kContent, kNearBackground, kBackground };

RowLook row_look(const cv::Mat& bgr, const PageLook& look, const cv::Rect& row) {
  if (is_background_run(bgr, look, row)) return RowLook::kBackground;
  return is_near_background_run(bgr, look, row) ? RowLook::kNearBackground : RowLook::kContent;
}

// The first and last columns of `block` where row `y` leaves the
// background, or nullopt where it shows the background all along.
std::optional<std::pair<int, int>> off_background_span(const cv::Mat& bgr, const PageLook& look,
                                                       const cv::Rect& block, int y) {
  const BackgroundPixels background(look);
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int first = -1, last = -1;
  for (int x = block.x; x < block.x + block.width; ++x) {
    if (background(p[x])) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return std::nullopt;
  return std::pair{first, last};
}

// The bands of rows across one block, judged against its pixels.
class BandJudge {
 public:
  BandJudge(const cv::Mat& bgr, const PageLook& look, const cv::Rect& block) : bgr_(bgr), look_(look), block_(block) {}

  RowLook row(int y) const { return row_look(bgr_, look_, {block_.x, y, block_.width, 1}); }

  // Does the band of image rows [y1, y2), none of them content, whose looks
  // are [first, last), part what lies above it from what lies below: enough
  // rows of background, or, where a JPEG copy rings into the gap, a wider
  // band of rows near the background that stays so out to the ends of the
  // rows beside it?  The band a light picture's blurred rule makes is no
  // gap: it is thin, and it stops at the picture's own edge columns, which
  // keep the picture's colour through it.
  bool parts(const RowLook* first, const RowLook* last, int y1, int y2) const {
    int run = 0;
    for (const RowLook* r = first; r != last; ++r) {
      run = *r == RowLook::kBackground ? run + 1 : 0;
      if (run >= min_background_gap()) return true;
    }
    return last - first >= min_near_background_gap() && open_at_ends(y1, y2);
  }

 private:
  // Where the rows just above and below the band leave the background, its
  // rows show the background's colour on average (a few columns inwards
  // from there: a JPEG copy's ringing averages out, a frame's colour does
  // not).
  bool open_at_ends(int y1, int y2) const {
    const int across = std::max(1, static_cast<int>(std::lround(look_.px(kBandEndWidthAt100))));
    for (const int y : {y1 - 1, y2}) {
      if (y < 0 || y >= bgr_.rows) continue;
      const auto span = off_background_span(bgr_, look_, block_, y);
      if (!span) continue;
      const cv::Rect image(0, 0, bgr_.cols, bgr_.rows);
      for (const cv::Rect& end : {cv::Rect(span->first, y1, across, y2 - y1),
                                  cv::Rect(span->second + 1 - across, y1, across, y2 - y1)})
        if (!mean_is_background(end & image)) return false;
    }
    return true;
  }

  bool mean_is_background(const cv::Rect& r) const { return r.area() <= 0 || mean_shows_background(bgr_, r, look_); }

  const cv::Mat& bgr_;
  const PageLook& look_;
  cv::Rect block_;
};

// The last row of the block's columns, walking from `edge` (its first or
// last row) by `step` within [lo, hi), before a band that parts it from what
// lies beyond: content rows and thin bands near the background are crossed.
int grown_edge(const BandJudge& judge, int edge, int step, int lo, int hi) {
  std::vector<RowLook> band;
  int kept = edge;
  for (int y = edge + step; lo <= y && y < hi; y += step) {
    const RowLook r = judge.row(y);
    if (r == RowLook::kContent) {
      band.clear();
      kept = y;
      continue;
    }
    band.push_back(r);
    const int y1 = std::min(kept, y) + (step > 0 ? 1 : 0), y2 = std::max(kept, y) + (step > 0 ? 1 : 0);
    if (judge.parts(band.data(), band.data() + band.size(), y1, y2)) break;
  }
  return kept;
}

// A part's own columns, its rows grown over the flat rest of its picture
// that the texture map leaves out (a page's blank foot), its columns over
// a flat margin (a page's blank edge).  A band of rows near the background
// inside it (the rule of a light page, blurred) is crossed, a band that
// parts two messages is not.
cv::Rect own_extent(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part, int top_floor = 0) {
  const int reach = static_cast<int>(std::lround(page_look().px(kMaxFlatMargin)));
  cv::Rect r = own_columns(bgr, look, part) & cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.area() <= 0) return r;
  r = grown_to_solid_columns(bgr, look, r, reach);
  const int lo = std::max({0, top_floor, r.y - reach}), hi = std::min(bgr.rows, r.y + r.height + reach);
  const BandJudge judge(bgr, look, r);
  const int y1 = grown_edge(judge, r.y, -1, lo, hi);
  const int y2 = grown_edge(judge, r.y + r.height - 1, 1, lo, hi) + 1;
  return {r.x, y1, r.width, y2 - y1};
}

// The runs of rows [y1, y2) of `rows` between the bands that part them,
// each from its first to its last row that is not background.
std::vector<std::pair<int, int>> parted_runs(const std::vector<RowLook>& rows, const BandJudge& judge, int top) {
  std::vector<std::pair<int, int>> runs;
  const int n = static_cast<int>(rows.size());
  int first = -1, last = -1;
  for (int y = 0; y < n;) {
    if (rows[static_cast<std::size_t>(y)] == RowLook::kContent) {
      if (first < 0) first = y;
      last = ++y;
      continue;
    }
    int end = y;
    while (end < n && rows[static_cast<std::size_t>(end)] != RowLook::kContent) ++end;
    if (first >= 0 && (end == n || judge.parts(rows.data() + y, rows.data() + end, top + y, top + end))) {
      runs.emplace_back(first, last);
      first = -1;
    }
    y = end;
  }
  if (first >= 0) runs.emplace_back(first, last);
  return runs;
}

// Is the part a line of light text on the background (a nickname row, a
// time): ink on the background across its own columns, none of it darker
// than the light inks?  A screen's coloured title bar is a fill of its own.
bool is_light_text_line(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part) {
  if (part.height >= min_split_part() || shows_ink_darker_than_light_inks(bgr, look, part)) return false;
  const cv::Rect own = own_columns(bgr, look, part);
  return is_ink_on_background(bgr, {own.x, own.y, own.x + own.width, own.y + own.height}, look.background);
}

// Do the part's pixels off the background mostly show a bubble's fill:
// the edge of a bubble above or below?
bool shows_bubble_edge(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part) {
  const BackgroundPixels background(look);
  const auto edge = [&](const cv::Vec3b& p) { return is_bubble_fill(p, look); };
  int off = 0, on_edge = 0;
  const cv::Rect r = part & cv::Rect(0, 0, bgr.cols, bgr.rows);
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x; x < r.x + r.width; ++x) {
      if (background(row[x])) continue;
      ++off;
      on_edge += edge(row[x]);
    }
  }
  return off > 0 && on_edge >= kMinBubbleEdgeShare * off;
}

// Is the part too low for a picture yet no line of light text nor a
// bubble's edge: a slice of a picture (a line of a page, a row of an app
// screen, a rule between them)?
bool is_picture_slice(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part) {
  return part.height < min_split_part() && !is_light_text_line(bgr, look, part) &&
         !shows_bubble_edge(bgr, look, part);
}

// Is the part a short line that stands apart from any picture: a line of
// light text, or a bubble's edge?
bool is_apart_line(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part) {
  return part.height < min_split_part() && (is_light_text_line(bgr, look, part) || shows_bubble_edge(bgr, look, part));
}

// Does the tile stand where avatars do, outside the message columns?  One
// within them (right of a received bubble's edge, left of an own one's) is
// a picture's own icon.
bool stands_outside_message_columns(const IRect& t, const PageLook& look, int slack) {
  if (look.left_column_x && t.x2 <= *look.left_column_x + slack) return true;
  if (look.right_column_x && t.x1 >= *look.right_column_x - slack) return true;
  return !look.left_column_x && !look.right_column_x;
}

// Does an avatar tile start beside the rows from `band_top` to the part's
// top: the part begins a message of its own?  A tile within the part's
// columns or the message columns is a picture's own icon, no avatar.
bool avatar_starts_beside(const std::vector<IRect>& tiles, int band_top, const cv::Rect& part) {
  const PageLook& look = page_look();
  const int slack = static_cast<int>(std::lround(look.px(kAvatarTopSlackAt100)));
  return std::any_of(tiles.begin(), tiles.end(), [&](const IRect& t) {
    const bool beside = (t.x2 <= part.x || t.x1 >= part.x + part.width) && stands_outside_message_columns(t, look, slack);
    return beside && t.y1 >= band_top - slack && t.y1 <= part.y + slack;
  });
}

// Parts that are slices of one picture joined again: a picture whose flat
// areas show the background's colour is cut at its own blank bands.  Two
// parts join across a band no higher than kMaxInnerBandAt100 when one of
// them is a picture slice, neither is a line of light text, and no avatar
// starts beside the lower one; two parts each high enough for a picture stay
// apart (two pictures, a picture and a bubble).
std::vector<cv::Rect> joined_picture_slices(const cv::Mat& bgr, const PageLook& look,
                                            const std::vector<cv::Rect>& parts) {
  if (parts.size() < 2) return parts;
  const std::vector<IRect> tiles = find_avatar_tiles(bgr);
  const int max_band = static_cast<int>(std::lround(page_look().px(kMaxInnerBandAt100)));
  std::vector<cv::Rect> out{parts.front()};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const cv::Rect &last = parts[i - 1], &p = parts[i];
    cv::Rect& group = out.back();
    const int band_top = group.y + group.height;
    const bool joins = p.y - band_top <= max_band &&
                       (is_picture_slice(bgr, look, last) || is_picture_slice(bgr, look, p)) &&
                       !is_apart_line(bgr, look, last) && !is_apart_line(bgr, look, p) &&
                       !avatar_starts_beside(tiles, band_top, p);
    if (joins)
      group.height = p.y + p.height - group.y;
    else
      out.push_back(p);
  }
  return out;
}

// Does row `y` run off the background within `part`'s columns for
// kMinSolidRunGlyphs glyphs on end, as a picture's or a bubble's row does?
bool runs_solid(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part, int y) {
  const BackgroundPixels background(look);
  const double min_run = kMinSolidRunGlyphs * look.glyph_unit();
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int run = 0;
  for (int x = part.x; x < part.x + part.width; ++x) {
    run = background(p[x]) ? 0 : run + 1;
    if (run >= min_run) return true;
  }
  return false;
}

// The first row of the part below a line of light text drawn right on top
// of what follows (a nickname row over its picture, no band of background
// between them); nullopt where the part begins with no such line.
std::optional<int> below_leading_text_line(const cv::Mat& bgr, const PageLook& look, const cv::Rect& part) {
  if (!look.measured) return std::nullopt;
  const int last = std::min(part.y + part.height, part.y + min_split_part());
  for (int y = part.y; y < last; ++y) {
    if (!runs_solid(bgr, look, part, y)) continue;
    if (y == part.y || part.y + part.height - y < min_split_part()) return std::nullopt;
    if (!is_light_text_line(bgr, look, {part.x, part.y, part.width, y - part.y})) return std::nullopt;
    return y;
  }
  return std::nullopt;
}

// The parts with each one's leading line of light text parted from it.
std::vector<cv::Rect> with_leading_lines_parted(const cv::Mat& bgr, const PageLook& look,
                                                const std::vector<cv::Rect>& parts) {
  std::vector<cv::Rect> out;
  for (const cv::Rect& p : parts) {
    const std::optional<int> y = below_leading_text_line(bgr, look, p);
    if (!y) {
      out.push_back(p);
      continue;
    }
    out.emplace_back(p.x, p.y, p.width, *y - p.y);
    out.emplace_back(p.x, *y, p.width, p.y + p.height - *y);
  }
  return out;
}

// The box cut to its own extent and at the bands of background that run
// across it: two pictures one above the other, a picture and the bubble
// above or below it, or a nickname row and its picture, are apart however
// close the texture map brings them.  Each part keeps its own rows and
// columns (not the margin the texture window spreads around a picture); a
// part too short for a picture (a line of text) is left out.
std::vector<cv::Rect> split_at_background_gaps(const cv::Mat& bgr, const PageLook& look, const cv::Rect& b) {
  const int min_part = min_split_part();
  const BandJudge judge(bgr, look, b);
  std::vector<RowLook> rows;
  rows.reserve(static_cast<std::size_t>(std::max(0, b.height)));
  for (int y = b.y; y < b.y + b.height; ++y) rows.push_back(judge.row(y));
  std::vector<cv::Rect> parts;
  for (const auto& [y1, y2] : parted_runs(rows, judge, b.y)) parts.emplace_back(b.x, b.y + y1, b.width, y2 - y1);
  parts = joined_picture_slices(bgr, look, with_leading_lines_parted(bgr, look, parts));
  if (parts.empty()) return {b};
  if (parts.size() == 1) return {own_extent(bgr, look, parts.front())};
  std::vector<cv::Rect> out;
  // A part grows no higher than the bottom of the part above it.
  int floor = 0;
  for (const cv::Rect& p : parts) {
    if (p.height >= min_part) out.push_back(own_extent(bgr, look, p, floor));
    floor = p.y + p.height;
  }
  return out;
}

// An avatar tile beside a message is no picture and joins none: its texture
// (the edge's as the texture window and the mask's closing spread it) leaves the mask.
void clear_avatar_tiles(cv::Mat& mask, const cv::Mat& bgr) {
  const cv::Rect image(0, 0, mask.cols, mask.rows);
  for (const IRect& t : find_avatar_tiles(bgr)) {
    const cv::Rect grown(t.x1 - kTileTextureReach, t.y1 - kTileTextureReach, t.x2 - t.x1 + 2 * kTileTextureReach,
                         t.y2 - t.y1 + 2 * kTileTextureReach);
    mask(grown & image).setTo(0);
  }
}

// The texture mask remembered for the screenshot (a copy, to be cleared
// in), or one worked out now.
cv::Mat remembered_texture_mask(const cv::Mat& bgr) {
  if (const AnalysisScope* scope = AnalysisScope::covering(bgr))
    if (const cv::Mat* known = scope->find<cv::Mat>(kTextureMaskQuestion, scope->region_of(bgr))) return known->clone();
  return texture_mask(bgr, texture_rule());
}

std::vector<IRect> detect_uncached(const cv::Mat& bgr) {
  const PageLook look = look_for(bgr);
  std::vector<IRect> candidates;
  cv::Mat mask = remembered_texture_mask(bgr);
  clear_avatar_tiles(mask, bgr);
  for (const cv::Rect& box : outer_boxes(mask)) {
    for (const cv::Rect& b : split_at_background_gaps(bgr, look, box)) {
      if (!is_image_like_box(bgr, look, b)) continue;
      candidates.push_back({b.x, b.y, b.x + b.width, b.y + b.height});
    }
  }
  // Blocks brought together again are parted at a band between them too.
  std::vector<IRect> out;
  for (const IRect& m : merge_rects(candidates, kDetectorYGap, kDetectorOverlap, max_chat_image_height(bgr.rows))) {
    const cv::Rect merged(m.x1, m.y1, m.x2 - m.x1, m.y2 - m.y1);
    const std::vector<cv::Rect> parts = split_at_background_gaps(bgr, look, merged & cv::Rect(0, 0, bgr.cols, bgr.rows));
    // One block: as merged, unless a line of text at its top was left out.
    if (parts.empty() || (parts.size() == 1 && parts.front().y <= merged.y)) {
      out.push_back(m);
      continue;
    }
    for (const cv::Rect& b : parts)
      if (is_image_like_box(bgr, look, b)) out.push_back({b.x, b.y, b.x + b.width, b.y + b.height});
  }
  return out;
}

}  // namespace

VarianceStripes image_texture_variance_stripes(const cv::Mat& bgr, int stripes) {
  return VarianceStripes(bgr, texture_rule().sigma, stripes);
}

cv::Mat image_texture_mask_of(const VarianceStripes& variance) {
  return texture_mask_of_variance(variance.map(), texture_rule());
}

void remember_image_texture_mask(const cv::Mat& bgr, cv::Mat mask, AnalysisScope& scope) {
  scope.store<cv::Mat>(kTextureMaskQuestion, scope.region_of(bgr), std::move(mask));
}

std::vector<IRect> detect_image_like_rects(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  require_bgr_image(bgr, "bgr");
  return detect_once<std::vector<IRect>>("image_like_rects", bgr, [&] { return detect_uncached(bgr); });
}

namespace {

// The blocks on the background (bubbles/cutout_blocks.hpp) within the
// message columns, each with whether it passes as a picture drawn there:
// few of its pixels in the chat's fills, and the size and colour tests of
// detect_image_like_rects.
std::vector<std::pair<IRect, bool>> blocks_off_avatars_uncached(const cv::Mat& bgr) {
  const PageLook look = look_for(bgr);
  const std::vector<IRect> tiles = find_avatar_tiles(bgr);
  std::vector<std::pair<IRect, bool>> out;
  for (const cv::Rect& b : blocks_on_background(bgr, look)) {
    const IRect r{b.x, b.y, b.x + b.width, b.y + b.height};
    if (stands_where_avatars_do(r, tiles, look, bgr.cols, avatar_slack(look))) continue;
    out.emplace_back(r, is_cutout_block(bgr, b, look) && is_image_like_box(bgr, look, b, true));
  }
  return out;
}

// Both kinds of block are asked for: they are worked out once.
std::vector<std::pair<IRect, bool>> blocks_off_avatars(const cv::Mat& bgr) {
  if (bgr.empty()) return {};
  return detect_once<std::vector<std::pair<IRect, bool>>>("blocks_off_avatars", bgr,
                                                          [&] { return blocks_off_avatars_uncached(bgr); });
}

std::vector<IRect> blocks_off_avatars_that(const cv::Mat& bgr, bool drawn_picture) {
  std::vector<IRect> out;
  for (const auto& [r, picture] : blocks_off_avatars(bgr))
    if (picture == drawn_picture) out.push_back(r);
  return out;
}

}  // namespace

std::vector<IRect> pictures_drawn_on_background(const cv::Mat& bgr) { return blocks_off_avatars_that(bgr, true); }

std::vector<IRect> pale_blocks_on_background(const cv::Mat& bgr) { return blocks_off_avatars_that(bgr, false); }

std::vector<IRect> merge_rects(const std::vector<IRect>& rects, int y_gap, double x_overlap_ratio,
                               std::optional<int> max_height) {
  if (rects.empty()) return {};
  std::vector<IRect> sorted = rects;
  sort_rects_by_position(sorted);
  std::vector<IRect> groups{sorted.front()};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const IRect& r = sorted[i];
    IRect& m = groups.back();
    const int ov = std::min(m.x2, r.x2) - std::max(m.x1, r.x1);
    const int mw = std::max(1, std::min(m.x2 - m.x1, r.x2 - r.x1));
    const bool near = r.y1 <= m.y2 + y_gap;
    const bool overlap_ok = double(ov) / mw >= x_overlap_ratio;
    const bool centred = std::abs((r.x1 + r.x2) / 2.0 - (m.x1 + m.x2) / 2.0) < std::max(kCentredShare * mw, kCentredMin);
    const bool stacked_tall = m.y2 - m.y1 >= kStackedTall && r.y2 - r.y1 >= kStackedTall &&
                              std::max(0, r.y1 - m.y2) >= kStackedGap;
    if (stacked_tall || !(near && (overlap_ok || centred))) {
      groups.push_back(r);
      continue;
    }
    const int top = std::min(m.y1, r.y1), bottom = std::max(m.y2, r.y2);
    if (max_height && bottom - top > *max_height) {
      groups.push_back(r);
      continue;
    }
    m = {std::min(m.x1, r.x1), top, std::max(m.x2, r.x2), bottom};
  }
  return groups;
}

}  // namespace kx::chatlens
