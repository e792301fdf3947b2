#include "chatlens/senders/nickname_heads.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/look/text_look.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/note_marks.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

// Ink this many glyphs wide before the row's first box or after its last:
// glyphs the engine lost (a narrow Latin capital, "L", "J", "I", is a
// quarter to a third of a glyph).  Between two boxes, ink columns this many glyphs wide in all
// (an "@" is about half a glyph).
constexpr double kLostEndGlyphs = 0.25;
constexpr double kLostGapGlyphs = 0.25;
// Words of one row stand at most this many glyphs apart.
constexpr double kMaxWordGapGlyphs = 2.0;
// The first reading's crop reaches this many glyphs round the row, and is
// enlarged this many times.
constexpr double kCropPadGlyphs = 0.3;
constexpr double kRowReadScale = 2.0;
// A misreading differs from a reading of the same row by at most this many
// characters in length.
constexpr std::size_t kMaxLengthGap = 1;
// A page reading at least this sure of itself is not read again for a
// misread glyph: no crop reading would be surer.
constexpr double kSurePageScore = 0.99;
// Two boxes overlapping by this share of the lower height stand on one row.
constexpr double kSameRowOverlap = 0.5;
// Two rows show one ink when their sizes differ by at most this many px
// (where the ink's faint edge begins) and their pixels correlate this well.
constexpr int kSameInkSlackPx = 1;
constexpr double kSameInkCorrelation = 0.9;
// The joiners a nickname glues its words with ("KevinLiu2024-华东区",
// "采购-黄晓明"), as the readings are folded: a short stroke across the
// row's middle, which an engine may drop.
constexpr std::u32string_view kJoiners = U"-\u2010\u2013\u2014";
// A joiner's stroke, in shares of the row's ink height: at most this tall,
// this wide, its middle within this band from the row's top; no other ink
// stands in its columns.
constexpr double kJoinerMaxHeight = 0.25;
constexpr double kJoinerMinWidth = 0.15, kJoinerMaxWidth = 1.0;
constexpr double kJoinerMidTop = 0.35, kJoinerMidBottom = 0.8;

// A nickname row as the pixels show it: its boxes and its ink.
struct InkRow {
  std::vector<std::size_t> parts;  // indices of the row's boxes, left to right
  IRect ink;                       // the row's ink, from its first column to its last
  IRect boxes;                     // the boxes' extent
  double uncovered = 0.0;          // glyphs' worth of ink no box covers
};

// The text as two readings of one row compare it: no blanks, full-width
// forms of ASCII as ASCII (one engine reads "（", another "(").
Text folded(TextView s) {
  Text out;
  for (const char32_t c : remove_ws(s)) out.push_back(c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c);
  return out;
}

// The last column + 1 of the ink that runs on from `x` on rows [y1, y2),
// word gaps included, before `right_end`.
int ink_end(const cv::Mat& bgr, int x, int y1, int y2, int right_end, const PageLook& look, double unit) {
  const int max_gap = int(std::lround(kMaxWordGapGlyphs * unit));
  int last = x - 1;
  for (; x < right_end && x - last <= max_gap; ++x)
    if (glyph_ink_column(bgr, x, y1, y2, look)) last = x;
  return last + 1;
}

int ink_columns(const cv::Mat& bgr, int x1, int x2, int y1, int y2, const PageLook& look) {
  int n = 0;
  for (int x = std::max(0, x1); x < std::min(bgr.cols, x2); ++x) n += glyph_ink_column(bgr, x, y1, y2, look);
  return n;
}

// Glyphs' worth of the row's ink that its boxes leave uncovered: before the
// first, between two, after the last.
double uncovered_ink(const cv::Mat& bgr, const Boxes& boxes, const InkRow& row, const PageLook& look, double unit) {
  double lost = 0.0;
  const OcrBox& first = boxes[row.parts.front()];
  const OcrBox& last = boxes[row.parts.back()];
  if (const double head = first.x1 - row.ink.x1; head > kLostEndGlyphs * unit) lost += head;
  if (const double tail = row.ink.x2 - last.x2; tail > kLostEndGlyphs * unit) lost += tail;
  for (std::size_t i = 1; i < row.parts.size(); ++i) {
    const OcrBox& a = boxes[row.parts[i - 1]];
    const OcrBox& c = boxes[row.parts[i]];
    const int ink = ink_columns(bgr, int(std::ceil(a.x2)), int(std::floor(c.x1)), row.ink.y1, row.ink.y2, look);
    if (ink > kLostGapGlyphs * unit) lost += ink;
  }
  return lost / unit;
}

// Does another box of the line stand between the ink's start and `b`?  Then
// `b` does not start the row (a company read as a box of its own).
bool box_before(const Boxes& boxes, std::size_t b, int ink_start) {
  const OcrBox& box = boxes[b];
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const OcrBox& o = boxes[i];
    if (i == b || o.x2 <= ink_start || o.x1 >= box.x1) continue;
    const double overlap = std::min(o.y2, box.y2) - std::max(o.y1, box.y1);
    if (overlap >= kSameRowOverlap * std::min(o.h(), box.h())) return true;
  }
  return false;
}

// The nickname row that `boxes[first]` starts, if the pixels show one.
std::optional<InkRow> ink_row(const cv::Mat& bgr, const Boxes& boxes, std::size_t first, const PageLook& look,
                              double unit) {
  const std::optional<int> start = nickname_row_ink_start(bgr, boxes[first], look);
  if (!start || box_before(boxes, first, *start)) return std::nullopt;
  InkRow row;
  row.parts = nickname_row_parts(first, boxes);
  if (row.parts.front() != first) return std::nullopt;  // a box left of it starts the row
  const OcrBox& last = boxes[row.parts.back()];
  row.boxes = box_in_image(boxes[first], bgr);
  for (const std::size_t i : row.parts) {
    const IRect r = box_in_image(boxes[i], bgr);
    row.boxes = {std::min(row.boxes.x1, r.x1), std::min(row.boxes.y1, r.y1), std::max(row.boxes.x2, r.x2),
                 std::max(row.boxes.y2, r.y2)};
  }
  const IRect rows = cut_to_ink_rows(bgr, row.boxes, look);
  const int right_end = look.right_column_x ? std::min(bgr.cols, *look.right_column_x) : bgr.cols;
  const int end = ink_end(bgr, std::max(*start, int(last.x1)), rows.y1, rows.y2, right_end, look, unit);
  row.ink = {*start, rows.y1, std::max(end, int(std::ceil(last.x2))), rows.y2};
  row.uncovered = uncovered_ink(bgr, boxes, row, look, unit);
  return row;
}

Text joined_parts(const Boxes& boxes, const InkRow& row) {
  Text out;
  for (const std::size_t i : row.parts) out += folded(boxes[i].text);
  return out;
}

// Does the reading give the row's box texts back, in their order, with
// more besides but no more than `uncovered` glyphs hold (each room for two
// narrow ones)?
bool gives_parts_back(const Text& reading, const Boxes& boxes, const InkRow& row) {
  const Text r = folded(reading);
  std::size_t at = 0, told = 0;
  for (const std::size_t i : row.parts) {
    const Text part = folded(boxes[i].text);
    const std::size_t found = r.find(part, at);
    if (found == Text::npos) return false;
    at = found + part.size();
    told += part.size();
  }
  const std::size_t most = std::size_t(std::ceil(2.0 * row.uncovered)) + 1;
  return r.size() > told && r.size() - told <= most;
}

// Is the reading the row's text with one glyph another ("lasonXu" for
// "JasonXu")?  A reading that drops or adds a glyph, or changes more than
// one, is no better than the engine's.
bool reads_one_glyph_otherwise(const Text& reading, const Boxes& boxes, const InkRow& row) {
  const Text r = folded(reading), old = joined_parts(boxes, row);
  if (r.size() != old.size()) return false;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < r.size(); ++i) differ += r[i] != old[i];
  return differ == 1;
}

// The row's text where the engine read its enterprise company as a box of
// its own and dropped the "@" between (the company and its "@" drawn in the
// enterprise colour, the nickname not): the nickname's boxes, " @ ", the
// company's.  Nothing for a row that says an "@" already.
std::optional<Text> company_apart(const cv::Mat& bgr, const Boxes& boxes, const InkRow& row) {
  for (const std::size_t i : row.parts)
    if (py::contains(boxes[i].text, U"@")) return std::nullopt;
  for (std::size_t k = 1; k < row.parts.size(); ++k) {
    const OcrBox& company = boxes[row.parts[k]];
    const IRect nickname{row.ink.x1, row.ink.y1, int(std::floor(boxes[row.parts[k - 1]].x2)), row.ink.y2};
    const IRect suffix{int(std::floor(boxes[row.parts[k - 1]].x2)), row.ink.y1, int(std::ceil(company.x2)), row.ink.y2};
    if (!suffix_in_enterprise_colour(bgr, nickname, suffix)) continue;
    Text out;
    for (std::size_t j = 0; j < row.parts.size(); ++j)
      out += (j == 0 ? Text() : j == k ? Text(U" @ ") : Text(U" ")) + py::strip(boxes[row.parts[j]].text);
    return out;
  }
  return std::nullopt;
}

// The glyph cores of `r` (clipped to `bgr`) as a 0/255 mask of it.
cv::Mat glyph_cores(const cv::Mat& bgr, IRect r, const PageLook& look) {
  const float core = glyph_core_gap(look);
  cv::Mat ink(std::max(0, r.y2 - r.y1), std::max(0, r.x2 - r.x1), CV_8U, cv::Scalar(0));
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      if (is_glyph_core(bgr.at<cv::Vec3b>(y, x), look, core)) ink.at<std::uint8_t>(y - r.y1, x - r.x1) = 255;
  return ink;
}

// The extent of the row's glyph cores (screenshot pixels); the row's ink
// where it shows none.
IRect core_extent(const cv::Mat& bgr, const InkRow& row, const PageLook& look) {
  const IRect r{std::max(0, row.ink.x1), std::max(0, row.ink.y1), std::min(bgr.cols, row.ink.x2),
                std::min(bgr.rows, row.ink.y2)};
  if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return row.ink;
  std::vector<cv::Point> points;
  cv::findNonZero(glyph_cores(bgr, r, look), points);
  if (points.empty()) return row.ink;
  const cv::Rect b = cv::boundingRect(points);
  return {r.x1 + b.x, r.y1 + b.y, r.x1 + b.x + b.width, r.y1 + b.y + b.height};
}

// The joiners' strokes the row's ink shows: parts of its ink no taller
// than a stroke, about a glyph's half wide, across the row's middle, alone
// in their columns.
int joiner_strokes(const cv::Mat& bgr, const InkRow& row, const PageLook& look) {
  const IRect r{std::max(0, row.ink.x1), std::max(0, row.ink.y1), std::min(bgr.cols, row.ink.x2),
                std::min(bgr.rows, row.ink.y2)};
  const int h = r.y2 - r.y1;
  if (r.x2 - r.x1 < 2 || h < 2) return 0;
  // Glyph cores only, parts touching side by side only: the faint edges of
  // a stroke touch the glyphs beside it corner to corner.
  const cv::Mat ink = glyph_cores(bgr, r, look);
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 4, CV_32S);
  const auto alone_in_its_columns = [&](int label, int x1, int x2) {
    for (int x = x1; x < x2; ++x)
      for (int y = 0; y < h; ++y)
        if (const int l = labels.at<int>(y, x); l != 0 && l != label) return false;
    return true;
  };
  int strokes = 0;
  for (int i = 1; i < n; ++i) {
    const int x = stats.at<int>(i, cv::CC_STAT_LEFT), w = stats.at<int>(i, cv::CC_STAT_WIDTH);
    const double mid = stats.at<int>(i, cv::CC_STAT_TOP) + stats.at<int>(i, cv::CC_STAT_HEIGHT) / 2.0;
    if (stats.at<int>(i, cv::CC_STAT_HEIGHT) > kJoinerMaxHeight * h || w < kJoinerMinWidth * h ||
        w > kJoinerMaxWidth * h || mid < kJoinerMidTop * h || mid > kJoinerMidBottom * h)
      continue;
    strokes += alone_in_its_columns(i, x, x + w);
  }
  return strokes;
}

std::size_t joiners_in(const Text& folded_text) {
  return std::size_t(std::count_if(folded_text.begin(), folded_text.end(),
                                   [](char32_t c) { return kJoiners.find(c) != std::u32string_view::npos; }));
}

Text without_joiners(const Text& folded_text) {
  Text out;
  for (const char32_t c : folded_text)
    if (kJoiners.find(c) == std::u32string_view::npos) out.push_back(c);
  return out;
}

// Is `fuller` the reading `mine` with joiners it lacked, no more of them
// than the row's ink shows strokes?
bool adds_joiners(const Text& fuller, const Text& mine, std::size_t strokes) {
  const Text f = folded(fuller), m = folded(mine);
  const std::size_t has = joiners_in(f);
  return has > joiners_in(m) && has <= strokes && without_joiners(f) == without_joiners(m);
}

// Does the reading give the row's text back with joiners it lacked, no more
// of them than the ink shows strokes?
bool gives_joiners_back(const Text& reading, const Boxes& boxes, const InkRow& row, std::size_t strokes) {
  return adds_joiners(reading, joined_parts(boxes, row), strokes);
}

// Is `mine` the reading `fuller` without the joiners the row's ink shows
// strokes for?
bool joiners_lost(const Text& mine, const Text& fuller, const cv::Mat& bgr, const InkRow& row, const PageLook& look) {
  const std::size_t joiners = joiners_in(fuller);
  return joiners > joiners_in(mine) && without_joiners(fuller) == without_joiners(mine) &&
         std::size_t(joiner_strokes(bgr, row, look)) >= joiners;
}

// A crop reading of a row: its text and the engine's least confidence in it.
struct Reading {
  Text text;
  double score = 0.0;
};

class RowReader {
 public:
  RowReader(const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads, double unit)
      : bgr_(bgr), engine_(engine), max_reads_(max_reads), unit_(unit) {}

  bool may_read() const { return reads_ < max_reads_; }

  // The row read as the first reading reads it: round its ink and boxes.
  std::optional<Reading> first_reading(const InkRow& row) {
    const int pad = std::max(1, int(std::lround(kCropPadGlyphs * unit_)));
    const IRect crop{row.ink.x1 - pad, std::min(row.ink.y1, row.boxes.y1) - pad, row.ink.x2 + pad,
                     std::max(row.ink.y2, row.boxes.y2) + pad};
    return read(crop, kRowReadScale);
  }

  // The ink's own box, widened, enlarged to a glyph size the engine reads well.
  std::optional<Reading> ink_box_reading(const InkRow& row) {
    const InkCrop wide = wide_ink_crop(row.ink, page_look());
    return read(wide.rect, wide.scale);
  }

  // The row from its start to column `x2`, read as the first reading reads
  // it, with the glyphs `erased` painted over in the background's colour.
  std::optional<Reading> reading_without(const InkRow& row, const std::vector<IRect>& erased, int x2) {
    if (!may_read()) return std::nullopt;
    const int pad = std::max(1, int(std::lround(kCropPadGlyphs * unit_)));
    const cv::Rect crop = cv::Rect(cv::Point(row.ink.x1 - pad, std::min(row.ink.y1, row.boxes.y1) - pad),
                                   cv::Point(x2, std::max(row.ink.y2, row.boxes.y2) + pad)) &
                          cv::Rect(0, 0, bgr_.cols, bgr_.rows);
    if (crop.width <= 0 || crop.height <= 0) return std::nullopt;
    cv::Mat copy = bgr_(crop).clone();
    const BgrF bg = page_look().background;
    for (const IRect& e : erased) {
      const cv::Rect over = cv::Rect(cv::Point(e.x1 - 1 - crop.x, e.y1 - 1 - crop.y), cv::Point(e.x2 + 1 - crop.x, e.y2 + 1 - crop.y)) &
                            cv::Rect(0, 0, copy.cols, copy.rows);
      if (over.area() > 0) copy(over).setTo(cv::Scalar(bg.b, bg.g, bg.r));
    }
    ++reads_;
    return joined(ocr_crop_boxes(copy, IRect{0, 0, copy.cols, copy.rows}, kRowReadScale, engine_));
  }

 private:
  std::optional<Reading> read(IRect crop, double scale) {
    if (!may_read()) return std::nullopt;
    ++reads_;
    return joined(ocr_crop_boxes(bgr_, crop, scale, engine_));
  }

  static std::optional<Reading> joined(Boxes read) {
    if (read.empty()) return std::nullopt;
    // Joined plainly: a sender test asked of the reading now would be
    // remembered before the row's colour is noted.
    std::sort(read.begin(), read.end(), [](const OcrBox& a, const OcrBox& b) { return a.x1 < b.x1; });
    std::vector<Text> texts;
    Reading out{Text(), 1.0};
    for (const OcrBox& b : read) texts.push_back(py::strip(b.text)), out.score = std::min(out.score, b.score);
    out.text = py::strip(py::join(U" ", texts));
    return out;
  }

  const cv::Mat& bgr_;
  const OcrEnginePtr& engine_;
  int max_reads_;
  double unit_;
  int reads_ = 0;
};

// A reading for a row whose boxes leave ink uncovered.  A first reading
// that lacks joiners the row's ink shows strokes for gives way to the ink
// box's reading of the same glyphs with them.
std::optional<Text> whole_reading(RowReader& reader, const cv::Mat& bgr, const Boxes& boxes, const InkRow& row,
                                  const PageLook& look) {
  const auto first = reader.first_reading(row);
  if (first && gives_parts_back(first->text, boxes, row)) {
    const std::size_t strokes = std::size_t(joiner_strokes(bgr, row, look));
    if (joiners_in(folded(first->text)) >= strokes) return first->text;
    const auto wide = reader.ink_box_reading(row);
    return wide && gives_parts_back(wide->text, boxes, row) && adds_joiners(wide->text, first->text, strokes)
               ? wide->text : first->text;
  }
  if (const auto r = reader.ink_box_reading(row); r && gives_parts_back(r->text, boxes, row)) return r->text;
  return std::nullopt;
}

std::vector<IRect> inks_of(const std::vector<MarkGlyph>& marks) {
  std::vector<IRect> out;
  for (const MarkGlyph& m : marks) out.push_back(m.ink);
  return out;
}

// Is there glyph ink on the row's columns [x1, x2) outside the glyphs `marks`?
bool ink_besides(const cv::Mat& bgr, const InkRow& row, const std::vector<IRect>& marks, int x1, int x2,
                 const PageLook& look) {
  for (int x = std::max(0, x1); x < std::min(bgr.cols, x2); ++x) {
    const bool in_mark = std::any_of(marks.begin(), marks.end(), [x](const IRect& m) { return x >= m.x1 && x < m.x2; });
    if (!in_mark && glyph_ink_column(bgr, x, row.ink.y1, row.ink.y2, look)) return true;
  }
  return false;
}

// `text` with mark `marks[k]` put after its `at[k]`-th glyph that is no
// blank, before the blanks that follow it (`at` in order; 0: before the
// first).
Text with_marks(const Text& text, const std::vector<MarkGlyph>& marks, const std::vector<std::size_t>& at) {
  Text out;
  std::size_t glyphs = 0, k = 0;
  for (; k < at.size() && at[k] == 0; ++k) out.push_back(marks[k].mark);
  for (const char32_t c : text) {
    out.push_back(c);
    if (py::is_space(c)) continue;
    ++glyphs;
    for (; k < at.size() && at[k] == glyphs; ++k) out.push_back(marks[k].mark);
  }
  for (; k < at.size(); ++k) out.push_back(marks[k].mark);
  return out;
}

bool holds_a_mark(const Text& text) {
  return text.find(kNoteMark) != Text::npos || text.find(kHeartMark) != Text::npos;
}

// A reading for a row whose ink shows marks its text lacks: the row read
// with the marks painted over gives its text back (so the engine read
// nothing of them), and each mark goes where the row read up to it ends.
std::optional<Text> marks_reading(RowReader& reader, const cv::Mat& bgr, const Boxes& boxes, const InkRow& row,
                                  const PageLook& look) {
  const Text page = joined_parts(boxes, row);
  if (page.empty() || holds_a_mark(page)) return std::nullopt;
  const std::vector<MarkGlyph> marks = mark_glyphs(bgr, row.ink, look);
  if (marks.empty()) return std::nullopt;
  const std::vector<IRect> inks = inks_of(marks);
  const auto without = reader.reading_without(row, inks, row.ink.x2 + 1);
  if (!without || folded(without->text) != page) return std::nullopt;
  std::vector<std::size_t> at;
  for (const IRect& m : inks) {
    if (!ink_besides(bgr, row, inks, row.ink.x1, m.x1, look)) {
      at.push_back(0);
    } else if (!ink_besides(bgr, row, inks, m.x2, row.ink.x2, look)) {
      at.push_back(page.size());
    } else {
      const auto head = reader.reading_without(row, inks, (m.x1 + m.x2) / 2);
      if (!head) return std::nullopt;
      const Text read = folded(head->text);
      if (read.empty() || page.compare(0, read.size(), read) != 0) return std::nullopt;
      at.push_back(read.size());
    }
  }
  if (!std::is_sorted(at.begin(), at.end())) return std::nullopt;
  Text text;
  for (std::size_t k = 0; k < row.parts.size(); ++k) text += (k ? Text(U" ") : Text()) + py::strip(boxes[row.parts[k]].text);
  return with_marks(text, marks, at);
}

// A reading for a row its boxes cover whose ink shows more joiners'
// strokes than its text has joiners.
std::optional<Text> joiners_reading(RowReader& reader, const cv::Mat& bgr, const Boxes& boxes, const InkRow& row,
                                    const PageLook& look) {
  const std::size_t strokes = std::size_t(joiner_strokes(bgr, row, look));
  if (strokes <= joiners_in(joined_parts(boxes, row))) return std::nullopt;
  if (const auto r = reader.first_reading(row); r && gives_joiners_back(r->text, boxes, row, strokes)) return r->text;
  if (const auto r = reader.ink_box_reading(row); r && gives_joiners_back(r->text, boxes, row, strokes)) return r->text;
  return std::nullopt;
}

// The engine's least confidence in the row's boxes.
double row_score(const Boxes& boxes, const InkRow& row) {
  double score = 1.0;
  for (const std::size_t i : row.parts) score = std::min(score, boxes[i].score);
  return score;
}

// A reading for a row its boxes cover: two readings at two enlargements
// that agree on one other glyph, each surer of it than the engine was of
// its own reading.
std::optional<Text> corrected_reading(RowReader& reader, const Boxes& boxes, const InkRow& row) {
  const double page_score = row_score(boxes, row);
  if (page_score >= kSurePageScore) return std::nullopt;
  const auto first = reader.first_reading(row);
  if (!first || first->score <= page_score || !reads_one_glyph_otherwise(first->text, boxes, row)) return std::nullopt;
  const auto second = reader.ink_box_reading(row);
  if (!second || second->score <= page_score || folded(second->text) != folded(first->text)) return std::nullopt;
  return first->text;
}

// Do the two rows show one ink: their glyph cores as wide and as tall
// within a pixel, their pixels alike where the one is laid over the other
// within a pixel?
bool same_ink(const cv::Mat& bgr, const InkRow& a, const InkRow& b, const PageLook& look) {
  const IRect p = core_extent(bgr, a, look), q = core_extent(bgr, b, look);
  if (std::abs((p.x2 - p.x1) - (q.x2 - q.x1)) > kSameInkSlackPx || std::abs((p.y2 - p.y1) - (q.y2 - q.y1)) > kSameInkSlackPx)
    return false;
  const cv::Rect image(0, 0, bgr.cols, bgr.rows);
  const int s = kSameInkSlackPx;
  const cv::Rect inner(p.x1 + s, p.y1 + s, p.x2 - p.x1 - 2 * s, p.y2 - p.y1 - 2 * s);
  const cv::Rect outer(q.x1 - s, q.y1 - s, q.x2 - q.x1 + 2 * s, q.y2 - q.y1 + 2 * s);
  if (inner.width < 2 || inner.height < 2 || (inner & image) != inner || (outer & image) != outer) return false;
  if (outer.width < inner.width || outer.height < inner.height) return false;
  cv::Mat grey_a, grey_b, score;
  cv::cvtColor(bgr(inner), grey_a, cv::COLOR_BGR2GRAY);
  cv::cvtColor(bgr(outer), grey_b, cv::COLOR_BGR2GRAY);
  cv::matchTemplate(grey_b, grey_a, score, cv::TM_CCOEFF_NORMED);
  double best = 0.0;
  cv::minMaxLoc(score, nullptr, &best);
  return best >= kSameInkCorrelation;
}

// For each row, the other rows that show its ink and were read as it was
// on the page: one name drawn twice.
std::vector<std::vector<std::size_t>> twin_rows(const cv::Mat& bgr, const Boxes& boxes, const std::vector<InkRow>& rows,
                                               const PageLook& look) {
  std::vector<std::vector<std::size_t>> twins(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (joined_parts(boxes, rows[i]) == joined_parts(boxes, rows[j]) && same_ink(bgr, rows[i], rows[j], look)) {
        twins[i].push_back(j);
        twins[j].push_back(i);
      }
  return twins;
}

// For each row, the fuller reading of its ink that another row drawn with
// the same ink was given on the page, its boxes covering all its ink: the
// engine read one copy of a name whole ("Leo2023王", "88号仓-老李") and
// lost a glyph of another ("eo2023王"), or a joiner the row's ink shows
// ("88号仓老李"): the shorter reading standing inside the fuller one with
// at most kMaxLengthGap characters fewer, or the fuller one without its
// joiners.  Another glyph more inside the row may be one an engine made up
// ("Amy_陈(2号"), so it makes no fuller reading.
std::vector<std::optional<Text>> fuller_twin_readings(const cv::Mat& bgr, const Boxes& boxes,
                                                      const std::vector<InkRow>& rows, const PageLook& look) {
  std::vector<std::optional<Text>> fuller(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Text mine = folded(joined_parts(boxes, rows[i]));
    std::size_t best = 0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (i == j || rows[j].uncovered > 0) continue;
      const Text theirs = joined_parts(boxes, rows[j]);
      const Text other = folded(theirs);
      if (other.size() <= std::max(mine.size(), best) || other.size() - mine.size() > kMaxLengthGap) continue;
      if (mine.empty() || !same_ink(bgr, rows[i], rows[j], look)) continue;
      if (other.find(mine) == Text::npos && !joiners_lost(mine, other, bgr, rows[i], look)) continue;
      fuller[i] = theirs;
      best = other.size();
    }
  }
  return fuller;
}

// The row's boxes as one box that says `reading`.
OcrBox whole_row(const Boxes& boxes, const InkRow& row, const Text& reading) {
  return OcrBox{reading, row_score(boxes, row), double(std::min(row.ink.x1, row.boxes.x1)), double(row.boxes.y1),
                double(std::max(row.ink.x2, row.boxes.x2)), double(row.boxes.y2)};
}

}  // namespace

Boxes reread_partly_read_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine,
                                       int max_reads) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return boxes;
  const double unit = look.glyph_unit();
  std::vector<InkRow> rows;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (!py::strip(boxes[i].text).empty())
      if (auto row = ink_row(bgr, boxes, i, look, unit)) rows.push_back(std::move(*row));
  // Rows with uncovered ink first: the engine surely lost some of their glyphs.
  std::stable_sort(rows.begin(), rows.end(), [](const InkRow& a, const InkRow& b) {
    return (a.uncovered > 0) > (b.uncovered > 0);
  });
  RowReader reader(bgr, engine, max_reads, unit);
  std::vector<std::optional<OcrBox>> replaced(boxes.size());
  std::vector<bool> dropped(boxes.size(), false);
  const auto settled = [&](const InkRow& row) {
    return std::any_of(row.parts.begin(), row.parts.end(), [&](std::size_t i) { return dropped[i] || replaced[i]; });
  };
  const auto take = [&](const InkRow& row, const Text& reading) {
    replaced[row.parts.front()] = whole_row(boxes, row, reading);
    for (std::size_t k = 1; k < row.parts.size(); ++k) dropped[row.parts[k]] = true;
    note_nickname_row_text(reading);  // the whole name is the row's
    note_enterprise_rows_by_colour(bgr, Boxes{*replaced[row.parts.front()]});
  };
  const std::vector<std::vector<std::size_t>> twins = twin_rows(bgr, boxes, rows, look);
  const std::vector<std::optional<Text>> fuller = fuller_twin_readings(bgr, boxes, rows, look);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const InkRow& row = rows[r];
    if (!reader.may_read()) break;
    if (settled(row)) continue;
    std::optional<Text> reading = fuller[r];
    if (!reading) reading = company_apart(bgr, boxes, row);
    if (!reading) reading = marks_reading(reader, bgr, boxes, row, look);
    if (!reading && row.uncovered > 0) reading = whole_reading(reader, bgr, boxes, row, look);
    if (!reading && row.uncovered <= 0) reading = joiners_reading(reader, bgr, boxes, row, look);
    // A twin read the same on the page: two page readings agree, no glyph is otherwise.
    if (!reading && row.uncovered <= 0 && twins[r].empty()) reading = corrected_reading(reader, boxes, row);
    if (!reading) continue;
    // A reading without a joiner the ink shows: a twin's own reading may hold it.
    const std::size_t strokes = twins[r].empty() ? 0 : std::size_t(joiner_strokes(bgr, row, look));
    for (const std::size_t t : twins[r]) {
      if (settled(rows[t]) || joiners_in(folded(*reading)) >= strokes) break;
      if (const auto theirs = whole_reading(reader, bgr, boxes, rows[t], look);
          theirs && adds_joiners(*theirs, *reading, strokes))
        reading = theirs;
    }
    take(row, *reading);
    for (const std::size_t t : twins[r])
      if (!settled(rows[t])) take(rows[t], *reading);
  }
  Boxes out;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (dropped[i]) continue;
    out.push_back(replaced[i] ? *replaced[i] : boxes[i]);
  }
  return out;
}

}  // namespace kx::chatlens
