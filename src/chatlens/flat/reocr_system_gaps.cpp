/*
 * Looks for notices between centred time lines and the sender lines after them, and merges what it
 * reads into the caller's boxes. The boxes are first sorted by y1 and then x1, because the search
 * for a sender line walks forward from the time line. A gap must pass the cheap geometry and text
 * tests before its pixels are prepared, and the engine is called after that. The fill function
 * builds its result through the index order, so the order function and the merged list agree.
 */
#include "chatlens/flat/reocr_system_gaps.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/reocr_engine.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kGapPad = 2;              // px kept clear of the time line and the sender line
constexpr int kMinGap = 16;             // px: narrower gaps hold no notice
constexpr int kMaxBand = 36;            // px: the band read is at most this tall
constexpr int kMinBand = 12;            // px: a band cut shorter by the image edge is skipped
constexpr double kBandLeft = 0.08, kBandRight = 0.92;  // share of the width
constexpr long kNoticeChars = 10;       // a box this long in the gap already shows a notice
constexpr double kFlatBandStd = 4.5;    // grey standard deviation of an empty band
constexpr double kClaheClip = 3.0;
constexpr int kClaheTiles = 4;
constexpr int kOcrWidth = 420;          // wider bands are scaled down to this width
constexpr int kOcrMinHeight = 20;
constexpr double kOcrEnlarge = 1.3;     // narrower bands are enlarged by this
constexpr long kMinNoticeChars = 8;
constexpr double kDefaultNoticeScore = 0.9;

const py::Regex& space_runs() { static const py::Regex re(U"\\s+"); return re; }

bool is_sender_line(const Text& text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  return flat_ocr_is_at_sender_text(t) || k::FLAT_OCR_PAREN_NICK_RE.matches(t) ||
         k::FLAT_OCR_HYPHEN_NICK_RE.matches(t);
}

bool is_centred_time_line(const OcrBox& b, double ref_w) {
  const Text t = py::strip(b.text);
  const bool time = is_time_text(t) || k::MSG_TIME_LINE_RE.matches(t);
  return time && flat_ocr_is_absolute_center(b, ref_w);
}

// y1 - 2 of the first sender line after `from` in walk order.
std::optional<int> gap_bottom(const Boxes& ordered, std::size_t from) {
  // Time lines and other text on the way are passed over; a sender line with y1 140.7 gives 138.
  for (std::size_t j = from + 1; j < ordered.size(); ++j) {
    if (is_sender_line(ordered[j].text)) return static_cast<int>(std::trunc(ordered[j].y1)) - kGapPad;
  }
  return std::nullopt;
}

bool gap_shows_notice(const Boxes& ordered, int top, int bottom) {
  for (const OcrBox& b : ordered) {
    // Boxes that only touch the gap do not count, and the 2 px padding at both ends keeps the time
    // line and the sender line themselves out of this test.
    if (b.y2 <= top || b.y1 >= bottom) continue;
    const Text t = py::strip(b.text);
    if (is_system_text(t) || static_cast<long>(t.size()) >= kNoticeChars) return true;
  }
  return false;
}

// The band's grey levels with their contrast stretched, as RGB for the
// engine, scaled to a reading size; empty for a flat band.
cv::Mat prepared_band(const cv::Mat& crop) {
  cv::Mat grey;
  cv::cvtColor(crop, grey, cv::COLOR_BGR2GRAY);
  cv::Scalar mean, stddev;
  cv::meanStdDev(grey, mean, stddev);
  // Tested before the contrast is stretched, since stretching would turn the faint noise of an
  // empty band into strong marks.
  if (stddev[0] < kFlatBandStd) return cv::Mat();
  cv::Mat eq;
  try {
    cv::createCLAHE(kClaheClip, cv::Size(kClaheTiles, kClaheTiles))->apply(grey, eq);
  } catch (const cv::Exception&) {
    cv::normalize(grey, eq, 0, 255, cv::NORM_MINMAX);
  }
  cv::Mat rgb;
  cv::cvtColor(eq, rgb, cv::COLOR_GRAY2RGB);
  cv::Mat out;
  if (rgb.cols > kOcrWidth) {
    // The height follows the width but does not go below 20: a band of 840 x 36 would come to 420
    // x 18 and is made 420 x 20.
    const int h = std::max(kOcrMinHeight, static_cast<int>(rgb.rows * static_cast<double>(kOcrWidth) / rgb.cols));
    cv::resize(rgb, out, cv::Size(kOcrWidth, h), 0, 0, cv::INTER_LINEAR);
  } else {
    cv::resize(rgb, out, cv::Size(), kOcrEnlarge, kOcrEnlarge, cv::INTER_LINEAR);
  }
  return out;
}

Text joined_reading(const DynList& rows) {
  Text joined;
  for (const Dyn& row : rows) joined += engine_row_text(row);
  return py::strip(space_runs().sub(U"", joined));
}

double reading_score(const DynList& rows) {
  // The highest score of the rows, so 0.71 and 0.88 give 0.88; rows under three elements are
  // passed over, and 0.9 is used when no score is found.
  std::optional<double> best;
  for (const Dyn& row : rows) {
    if (!row.is_list() || row.as_list().size() < 3) continue;
    std::optional<double> s = engine_row_score(row);
    if (!s) return kDefaultNoticeScore;  // an unreadable score: the default stands
    best = best ? std::max(*best, *s) : *s;
  }
  return best.value_or(kDefaultNoticeScore);
}

bool is_notice_reading(const Text& t) {
  // The length floor comes first, so even a text that is_system_text accepts is refused under
  // eight characters.
  if (static_cast<long>(t.size()) < kMinNoticeChars) return false;
  return is_system_text(t) || py::contains(t, U"邀请") || py::contains(t, U"加入") || py::contains(t, U"群聊");
}

bool before_in_walk(const OcrBox& a, const OcrBox& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; }

Boxes sorted_by_position(Boxes boxes) {
  std::stable_sort(boxes.begin(), boxes.end(), before_in_walk);
  return boxes;
}

}  // namespace

Boxes flat_ocr_read_center_system_gaps(const Boxes& boxes, const cv::Mat& bgr, double img_w,
                                       const OcrEnginePtr& ocr_engine, int max_gaps) {
  Boxes found;
  if (bgr.empty() || !ocr_engine || boxes.empty()) return found;
  if (bgr.channels() != 3) throw std::invalid_argument("bgr must be a three-channel BGR image");
  const int H = bgr.rows, w = bgr.cols;
  const double W = img_w > 0 ? img_w : static_cast<double>(w);
  const Boxes ordered = sorted_by_position(boxes);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    // Only accepted notices count towards the limit; gaps that were read in vain do not, so the
    // engine may be called more than max_gaps times.
    if (static_cast<int>(found.size()) >= max_gaps) break;
    const OcrBox& b = ordered[i];
    if (!is_centred_time_line(b, W)) continue;
    const int top_gap = static_cast<int>(std::trunc(b.y2)) + kGapPad;
    const std::optional<int> bottom_gap = gap_bottom(ordered, i);
    if (!bottom_gap || *bottom_gap - top_gap < kMinGap) continue;
    if (gap_shows_notice(ordered, top_gap, *bottom_gap)) continue;
    const int left = std::max(0, static_cast<int>(std::trunc(W * kBandLeft)));
    const int right = std::min(w, static_cast<int>(std::trunc(W * kBandRight)));
    const int top = std::max(0, top_gap);
    // With a time line ending at 100.6 and a sender line at 200.3 the gap is 102 to 198 and the
    // band read is 102 to 138; inside the image, a gap of 16 to 36 px is read whole.
    const int bottom = std::min({H, top + kMaxBand, *bottom_gap});
    if (bottom - top < kMinBand || right <= left) continue;
    cv::Mat band = prepared_band(bgr(cv::Rect(left, top, right - left, bottom - top)));
    if (band.empty()) continue;
    std::optional<DynList> rows = read_rows_without_cls(*ocr_engine, band);
    if (!rows || rows->empty()) continue;
    const Text text = joined_reading(*rows);
    if (!is_notice_reading(text)) continue;
    // The new box takes the edges of the band in screenshot pixels, whatever part of it the text
    // fills.
    found.push_back(OcrBox{text, reading_score(*rows), static_cast<double>(left), static_cast<double>(top),
                           static_cast<double>(right), static_cast<double>(bottom)});
  }
  return found;
}

// Indexes run through boxes and then added: with three boxes, index 3 is added[0]. Equal positions
// keep that order, so an existing box stays ahead of a notice at the same corner.
std::vector<std::size_t> flat_ocr_system_gap_order(const Boxes& boxes, const Boxes& added) {
  std::vector<std::size_t> order(boxes.size() + added.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (added.empty()) return order;
  auto at = [&](std::size_t i) -> const OcrBox& { return i < boxes.size() ? boxes[i] : added[i - boxes.size()]; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before_in_walk(at(a), at(b)); });
  return order;
}

std::pair<Boxes, int> flat_ocr_fill_center_system_gaps(const Boxes& boxes, const cv::Mat& bgr, double img_w,
                                                       const OcrEnginePtr& ocr_engine, int max_gaps) {
  const Boxes added = flat_ocr_read_center_system_gaps(boxes, bgr, img_w, ocr_engine, max_gaps);
  Boxes out;
  for (std::size_t i : flat_ocr_system_gap_order(boxes, added))
    out.push_back(i < boxes.size() ? boxes[i] : added[i - boxes.size()]);
  return {out, static_cast<int>(added.size())};
}

}  // namespace kx::chatlens
