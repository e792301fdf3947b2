#include "chatlens/senders/note_marks.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/senders/nickname_pixels.hpp"

namespace kx::chatlens {
namespace {

// A mark stands at least this share of the row's ink height, and is this
// many of its own heights wide.
constexpr double kMinHeightShare = 0.55;
constexpr double kMinWidthPerHeight = 0.3, kMaxWidthPerHeight = 1.0;
// Its head: the rows below this share of its height, ink on the left half
// at least as much as on the right and filling this share of that quarter.
constexpr double kHeadTop = 0.7;
constexpr double kMinHeadFill = 0.5;
// Its stem and flag: the ink of the rows above this share of its height
// stands this share of its width right of the head's, on average.
constexpr double kStemBottom = 0.5;
constexpr double kMinLean = 0.2;
// A heart is this many of its own heights wide; its rows from this share of
// its height down span at most this share of its width, their ink's mean
// within this share of the width of its middle; on its rows within this
// band of its height its middle third holds at most this share of their ink.
constexpr double kMinHeartWidth = 0.8, kMaxHeartWidth = 1.5;
constexpr double kHeartPointTop = 0.8, kMaxPointSpan = 0.45, kMaxPointOffCentre = 0.15;
constexpr double kHollowTop = 0.3, kHollowBottom = 0.6, kMaxHollowShare = 0.15;
constexpr double kLobesBottom = 0.25;
constexpr int kMinSidePx = 3;  // a glyph narrower or lower holds no shape to judge

struct Span {
  int x1 = 0, x2 = 0;
};

// The runs of ink columns of `ink`, parted by blank columns.
std::vector<Span> glyph_spans(const cv::Mat& bgr, IRect ink, const PageLook& look) {
  std::vector<Span> spans;
  for (int x = std::max(0, ink.x1); x < std::min(bgr.cols, ink.x2); ++x) {
    if (!glyph_ink_column(bgr, x, ink.y1, ink.y2, look)) continue;
    if (spans.empty() || spans.back().x2 < x) spans.push_back({x, x + 1});
    else spans.back().x2 = x + 1;
  }
  return spans;
}

// The span's ink as a 0/1 mask cut to its rows of ink; empty when it shows none.
cv::Mat span_ink(const cv::Mat& bgr, Span s, IRect ink, const PageLook& look, int& top) {
  const int y1 = std::max(0, ink.y1), y2 = std::min(bgr.rows, ink.y2);
  int first = -1, last = -1;
  for (int y = y1; y < y2; ++y)
    if (glyph_ink_row(bgr, y, s.x1, s.x2, look)) first = first < 0 ? y : first, last = y;
  if (first < 0) return {};
  top = first;
  cv::Mat m(last - first + 1, s.x2 - s.x1, CV_8U, cv::Scalar(0));
  for (int y = first; y <= last; ++y)
    for (int x = s.x1; x < s.x2; ++x) m.at<std::uint8_t>(y - first, x - s.x1) = is_glyph_ink(bgr.at<cv::Vec3b>(y, x), look);
  return m;
}

int ink_in(const cv::Mat& m, int x1, int x2, int y1, int y2) {
  return cv::countNonZero(m(cv::Range(y1, y2), cv::Range(x1, x2)));
}

// The mean column of the ink on rows [y1, y2); -1 where there is none.
double mean_column(const cv::Mat& m, int y1, int y2) {
  long sum = 0, n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = 0; x < m.cols; ++x)
      if (m.at<std::uint8_t>(y, x)) sum += x, ++n;
  return n ? static_cast<double>(sum) / n : -1.0;
}

bool shaped_as_note(const cv::Mat& m, int row_h) {
  const int h = m.rows, w = m.cols;
  if (h < kMinSidePx || w < kMinSidePx || h < kMinHeightShare * row_h) return false;
  if (w < kMinWidthPerHeight * h || w > kMaxWidthPerHeight * h) return false;
  const int half = w / 2, head = static_cast<int>(kHeadTop * h), stem = static_cast<int>(kStemBottom * h);
  const int head_left = ink_in(m, 0, half, head, h), head_right = ink_in(m, half, w, head, h);
  if (head_left < head_right || head_left < kMinHeadFill * half * (h - head)) return false;
  const double head_x = mean_column(m, head, h), stem_x = mean_column(m, 0, stem);
  return head_x >= 0 && stem_x >= 0 && stem_x - head_x >= kMinLean * w;
}

// The span of columns the ink of rows [y1, y2) covers; 0 where there is none.
int ink_span(const cv::Mat& m, int y1, int y2) {
  int lo = m.cols, hi = -1;
  for (int y = y1; y < y2; ++y)
    for (int x = 0; x < m.cols; ++x)
      if (m.at<std::uint8_t>(y, x)) lo = std::min(lo, x), hi = std::max(hi, x);
  return hi < 0 ? 0 : hi - lo + 1;
}

bool shaped_as_heart(const cv::Mat& m, int row_h) {
  const int h = m.rows, w = m.cols;
  if (h < kMinSidePx || w < kMinSidePx || h < kMinHeightShare * row_h) return false;
  if (w < kMinHeartWidth * h || w > kMaxHeartWidth * h) return false;
  const int point = static_cast<int>(kHeartPointTop * h);
  const double point_x = mean_column(m, point, h);
  if (point_x < 0 || ink_span(m, point, h) > kMaxPointSpan * w || std::abs(point_x - (w - 1) / 2.0) > kMaxPointOffCentre * w)
    return false;
  const int third = w / 3, y1 = static_cast<int>(kHollowTop * h), y2 = static_cast<int>(kHollowBottom * h);
  const int middle = ink_in(m, third, w - third, y1, y2), all = ink_in(m, 0, w, y1, y2);
  if (all == 0 || middle > kMaxHollowShare * all || ink_in(m, 0, third, y1, y2) == 0 || ink_in(m, w - third, w, y1, y2) == 0)
    return false;
  const int lobes = std::max(1, static_cast<int>(kLobesBottom * h));
  return ink_in(m, 0, w / 2, 0, lobes) > 0 && ink_in(m, w - w / 2, w, 0, lobes) > 0;
}

}  // namespace

std::vector<MarkGlyph> mark_glyphs(const cv::Mat& bgr, IRect ink, const PageLook& look) {
  std::vector<MarkGlyph> marks;
  if (!look.measured || bgr.empty() || bgr.type() != CV_8UC3) return marks;
  const int row_h = ink.y2 - ink.y1;
  for (const Span& s : glyph_spans(bgr, ink, look)) {
    int top = 0;
    const cv::Mat m = span_ink(bgr, s, ink, look, top);
    if (m.empty()) continue;
    const IRect at{s.x1, top, s.x2, top + m.rows};
    if (shaped_as_note(m, row_h)) marks.push_back({at, kNoteMark});
    else if (shaped_as_heart(m, row_h)) marks.push_back({at, kHeartMark});
  }
  return marks;
}

}  // namespace kx::chatlens
