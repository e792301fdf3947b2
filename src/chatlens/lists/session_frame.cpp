#include "chatlens/lists/session_frame.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "chatlens/core/page_look.hpp"
#include "chatlens/lists/session_badges.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

// A field's fill, right of its line, runs flat for at least this (px at 100 %)...
constexpr double kFieldRunAt100 = 10.0;
// ...sampled this far past the line's box, clear of its last glyph's edge...
constexpr double kFieldProbeAt100 = 3.0;
// ...and meets the background within this many px past its end (a rounded,
// anti-aliased corner), short of the list's right edge by at least as much.
constexpr double kFieldEdgeAt100 = 3.0;
// A header line begins left of the text column by more than this many of its line heights.
constexpr double kHeaderLeftInLines = 1.0;
// A row line stands in the text column when it begins within this many line heights of it.
constexpr double kColumnSlackInLines = 1.0;
constexpr double kCutLineShare = 0.8;  // of the column's line height, a cut line's box keeps less
// Rows of two lines needed to tell the titles' ink from the previews'.
constexpr std::size_t kMinInkRows = 2;
constexpr float kInkGapOverTolerance = 2.0f;  // the two inks apart by this many colour tolerances

// The list's background is read on the column just inside its right edge,
// past the rows' times and marks: colours binned by this many levels.
constexpr int kBackgroundBin = 4;
constexpr int kRightEdgeInset = 2;

int px_at(double at_100) { return std::max(1, static_cast<int>(std::lround(page_look().px(at_100)))); }

// Does the line lie on a field: right of its box, a run of one flat colour
// other than the background that ends on the background before the list's edge?
bool lies_on_field(const OcrBox& b, const cv::Mat& bgr, const BgrF& background) {
  const PageLook& look = page_look();
  const IRect r = box_in_image(b, bgr);
  const int y = (r.y1 + r.y2) / 2;
  const int start = r.x2 + px_at(kFieldProbeAt100);
  const int edge = px_at(kFieldEdgeAt100);
  if (y < 0 || y >= bgr.rows || start >= bgr.cols - edge) return false;
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  const cv::Vec3b& p = row[start];
  if (look.same_colour(p[0], p[1], p[2], background)) return false;
  const BgrF fill = to_bgrf(p);
  int x = start;
  while (x < bgr.cols && look.same_colour(row[x][0], row[x][1], row[x][2], fill)) ++x;
  if (x - start < px_at(kFieldRunAt100) || x >= bgr.cols - edge) return false;
  for (int end = std::min(bgr.cols, x + edge); x < end; ++x)
    if (look.same_colour(row[x][0], row[x][1], row[x][2], background)) return true;
  return false;
}

bool begins_left_of_column(const OcrBox& b, const TextColumn& column) {
  return column.left - b.x1 > kHeaderLeftInLines * column.line_height;
}

bool in_text_column(const OcrBox& b, const ListGeometry& list) {
  return std::abs(b.x1 - list.column.left) <= kColumnSlackInLines * list.column.line_height;
}

// A line shows whole unless the view's top or bottom edge cuts its glyphs.
// Glyphs that end on the edge row leave it whole: its ink as tall as the
// tallest whole title's
// (`title_ink_h`, measured on the rows inside the view; a cut line's ink is
// shorter than its own whole height, which no title's exceeds by much) or,
// where no title was measured, its box no shorter than the column's lines
// by much.
bool shows_whole(const OcrBox& b, const cv::Mat& bgr, const TextColumn& column,
                 std::optional<int> title_ink_h = std::nullopt) {
  const IRect r = box_in_image(b, bgr);
  if (r.x2 <= r.x1) return false;
  if (!title_ink_h && r.y2 - r.y1 >= kCutLineShare * column.line_height) return true;
  return !view_edge_cuts_line(bgr, r, title_ink_h.value_or(0));
}

// The darkness of a line's ink: its darkest grey pixels' channel sum
// (lower is darker); nullopt without ink.
std::optional<float> ink_sum(const OcrBox& b, const cv::Mat& bgr, const BgrF& background) {
  const std::optional<BgrF> ink =
      darkest_ink(bgr, box_in_image(b, bgr), background, page_look().colour_tolerance(), true);
  if (!ink) return std::nullopt;
  return ink->b + ink->g + ink->r;
}

float median(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The titles' and the previews' ink sums, measured on rows whose first line
// is in the text column above a second one there; nullopt when the rows do
// not tell two inks apart.
struct ListInks {
  float title = 0.f, preview = 0.f;
};

std::optional<ListInks> list_inks(const std::vector<Boxes>& rows, const cv::Mat& bgr, const ListGeometry& list) {
  std::vector<float> titles, previews;
  for (const Boxes& row : rows) {
    Boxes lines;
    for (const OcrBox& b : row)
      if (in_text_column(b, list) && shows_whole(b, bgr, list.column)) lines.push_back(b);
    if (lines.size() < 2) continue;
    std::sort(lines.begin(), lines.end(), [](const OcrBox& a, const OcrBox& b) { return a.cy() < b.cy(); });
    const auto upper = ink_sum(lines.front(), bgr, list.background), lower = ink_sum(lines.back(), bgr, list.background);
    if (!upper || !lower) continue;
    titles.push_back(*upper);
    previews.push_back(*lower);
  }
  if (titles.size() < kMinInkRows) return std::nullopt;
  const ListInks inks{median(titles), median(previews)};
  if (inks.preview - inks.title < kInkGapOverTolerance * page_look().colour_tolerance()) return std::nullopt;
  return inks;
}

// Is the line a title as the view shows it: whole, in the text column, and
// (when the list tells its inks apart) nearer the titles' ink than the previews'?
// Does the line run over the text column's left edge (a title may begin
// with a badge the engine read with it, "99+赵磊")?
bool covers_column_edge(const OcrBox& b, const ListGeometry& list) {
  return b.x1 <= list.column.left + kColumnSlackInLines * list.column.line_height && b.x2 > list.column.left;
}

bool shows_title(const OcrBox& b, const cv::Mat& bgr, const ListGeometry& list, const std::optional<ListInks>& inks,
                 std::optional<int> title_ink_h) {
  if (!covers_column_edge(b, list) || !shows_whole(b, bgr, list.column, title_ink_h)) return false;
  if (!inks) return true;
  const std::optional<float> sum = ink_sum(b, bgr, list.background);
  return !sum || std::abs(*sum - inks->title) <= std::abs(*sum - inks->preview);
}

bool row_shows_title(const Boxes& row, const cv::Mat& bgr, const ListGeometry& list,
                     const std::optional<ListInks>& inks, std::optional<int> title_ink_h) {
  return std::any_of(row.begin(), row.end(),
                     [&](const OcrBox& b) { return shows_title(b, bgr, list, inks, title_ink_h); });
}

// The row's title: its top line that covers the text column's edge.
const OcrBox* row_title(const Boxes& row, const ListGeometry& list) {
  const OcrBox* title = nullptr;
  for (const OcrBox& b : row)
    if (covers_column_edge(b, list) && (!title || b.cy() < title->cy())) title = &b;
  return title;
}

// The row's preview: its lowest line in the text column below the title.
const OcrBox* row_preview(const Boxes& row, const OcrBox& title, const ListGeometry& list) {
  const OcrBox* preview = nullptr;
  for (const OcrBox& b : row)
    if (in_text_column(b, list) && b.cy() > title.y2 && (!preview || b.cy() > preview->cy())) preview = &b;
  return preview;
}

const OcrBox* row_preview(const Boxes& row, const ListGeometry& list) {
  const OcrBox* title = row_title(row, list);
  return title ? row_preview(row, *title, list) : nullptr;
}

// The tallest ink of the line `pick` chooses in each row between the first
// and the last (which the view may cut); nullopt without such a line.
template <class Pick>
std::optional<int> tallest_inner_ink(const std::vector<Boxes>& rows, const cv::Mat& bgr, Pick pick) {
  int tallest = 0;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i)
    if (const OcrBox* line = pick(rows[i])) tallest = std::max(tallest, line_ink_height(bgr, box_in_image(*line, bgr)));
  return tallest > 0 ? std::optional<int>(tallest) : std::nullopt;
}

// The tallest ink of a whole title: of the rows' top lines that cover the
// text column's edge.
std::optional<int> title_ink_height(const std::vector<Boxes>& rows, const cv::Mat& bgr, const ListGeometry& list) {
  return tallest_inner_ink(rows, bgr, [&](const Boxes& row) { return row_title(row, list); });
}

// How far below its title's top a row's preview ends: the median over the
// rows between the first and the last that show both lines; nullopt
// without such a row.
std::optional<double> preview_end_below_title(const std::vector<Boxes>& rows, const ListGeometry& list) {
  std::vector<float> ends;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i)
    if (const OcrBox* preview = row_preview(rows[i], list))
      ends.push_back(static_cast<float>(preview->y2 - row_title(rows[i], list)->y1));
  if (ends.empty()) return std::nullopt;
  return median(std::move(ends));
}

// Does the view's bottom edge hide the preview of the list's last row, its
// title showing: no preview line of it shows whole (its ink, where the
// edge row crosses it, as tall as the other rows' previews), and where the
// other rows' previews end lies past the edge?
bool bottom_edge_hides_preview(const std::vector<Boxes>& rows, const cv::Mat& bgr, const ListGeometry& list) {
  const OcrBox* title = row_title(rows.back(), list);
  if (!title) return false;
  const OcrBox* preview = row_preview(rows.back(), *title, list);
  const std::optional<int> preview_ink_h =
      tallest_inner_ink(rows, bgr, [&](const Boxes& row) { return row_preview(row, list); });
  if (preview && !view_edge_cuts_line(bgr, box_in_image(*preview, bgr), preview_ink_h.value_or(0))) return false;
  const std::optional<double> end = preview_end_below_title(rows, list);
  return end && title->y1 + *end > bgr.rows;
}

// "99+吴敏", "1+66 Kevin": the badge's digits and cap marks (at most five),
// and the title after them, which begins with neither ("99+" alone is a badge).
const py::Regex& badge_then_title() {
  static const py::Regex re(UR"re(^([\d+]{1,5})\s*([^\d+\s].*)$)re");
  return re;
}

}  // namespace

Boxes split_badges_read_with_titles(const Boxes& lines, const TextColumn& column) {
  Boxes out;
  for (const OcrBox& b : lines) {
    const Text text = py::strip(b.text);
    const auto m = badge_then_title().match(text);
    const bool spans_edge = begins_left_of_column(b, column) && b.x2 > column.left;
    const std::optional<Text> count = m ? badge_reading(m->group_or(1, U"")) : std::nullopt;
    if (!count || !spans_edge) {
      out.push_back(b);
      continue;
    }
    const Text title = m->group_or(2, U"");
    OcrBox badge = b, rest = b;
    badge.text = *count;
    badge.x2 = std::min(b.x2, std::max(b.x1 + 1.0, column.left - 1.0));
    rest.text = title;
    rest.x1 = badge.x2 + 1.0;
    out.push_back(badge);
    out.push_back(rest);
  }
  return out;
}

BgrF session_list_background(const cv::Mat& bgr) {
  std::map<std::array<int, 3>, std::pair<int, cv::Vec3d>> bins;
  const int x = std::max(0, bgr.cols - 1 - kRightEdgeInset);
  for (int y = 0; y < bgr.rows; ++y) {
    const cv::Vec3b& p = bgr.at<cv::Vec3b>(y, x);
    auto& bin = bins[{p[0] / kBackgroundBin, p[1] / kBackgroundBin, p[2] / kBackgroundBin}];
    ++bin.first;
    bin.second += cv::Vec3d(p[0], p[1], p[2]);
  }
  const auto most = std::max_element(bins.begin(), bins.end(),
                                     [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  const cv::Vec3d mean = most->second.second / most->second.first;
  return {float(mean[0]), float(mean[1]), float(mean[2])};
}

Boxes drop_header_lines(const Boxes& lines, const cv::Mat& bgr, const ListGeometry& list) {
  if (bgr.empty()) return lines;
  Boxes kept;
  for (const OcrBox& b : lines)
    if (!lies_on_field(b, bgr, list.background)) kept.push_back(b);
  // The pane's name stands above the rows: above every line of the text column.
  double rows_top = bgr.rows;
  for (const OcrBox& b : kept)
    if (in_text_column(b, list)) rows_top = std::min(rows_top, b.y1);
  Boxes out;
  for (const OcrBox& b : kept)
    if (!(begins_left_of_column(b, list.column) && b.cy() < rows_top)) out.push_back(b);
  return out;
}

std::vector<Boxes> drop_rows_cut_by_view(std::vector<Boxes> rows, const cv::Mat& bgr, const ListGeometry& list) {
  if (bgr.empty() || rows.size() < 2) return rows;
  const std::optional<ListInks> inks = list_inks(rows, bgr, list);
  const std::optional<int> title_ink_h = title_ink_height(rows, bgr, list);
  if (!row_shows_title(rows.back(), bgr, list, inks, title_ink_h) || bottom_edge_hides_preview(rows, bgr, list))
    rows.pop_back();
  if (!rows.empty() && !row_shows_title(rows.front(), bgr, list, inks, title_ink_h)) rows.erase(rows.begin());
  return rows;
}

}  // namespace kx::chatlens
