#include "chatlens/lists/session_badges.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// How far above or below a row the centre of a non-overlapping badge may lie.
constexpr double kBadgeNearRowPx = 8.0;
constexpr double kNearBadgeOverlap = 1.0;

// Badge box size limits, from the width (or this base without one).
constexpr double kBadgeLeftLimitNoWidth = 90.0;
constexpr int kBadgeSizeBaseNoWidth = 300;
constexpr double kBadgeMinWidthLimit = 48.0;
constexpr double kBadgeWidthShare = 0.22;
constexpr double kBadgeMinHeightLimit = 40.0;
constexpr double kBadgeHeightShare = 0.16;

// The selected row's tint, measured over the middle columns of its band.
constexpr int kSelectedMinRowHeight = 4;
constexpr int kSelectedMinImageWidth = 8;
constexpr double kSelectedLeftShare = 0.35;
constexpr double kSelectedRightShare = 0.85;
constexpr double kSelectedMinGreen = 120.0;
constexpr double kSelectedGreenOverRed = 25.0;
constexpr double kSelectedGreenOverBlue = 15.0;

constexpr char32_t kBadgeCapMark = U'+';
constexpr TextView kCappedBadge = U"99+";

const py::Regex& blank_runs() {
  static const py::Regex re(UR"(\s+)");
  return re;
}

}  // namespace

std::optional<int> parse_badge_count(TextView text) {
  Text t = py::strip(text);
  // The client caps its badge at "99+": the count is then at least 99.
  // OCR can read the cap mark in front ("+99") of the small red badge.
  if (t.size() > 1 && t.back() == kBadgeCapMark) {
    t.pop_back();
  } else if (t.size() > 1 && t.front() == kBadgeCapMark) {
    t.erase(t.begin());
  }
  if (t.empty()) return std::nullopt;
  const auto m = k::BADGE_COUNT_RE.match(t);
  if (!m) return std::nullopt;
  const auto n = py::to_int(m->group_or(1, U""));
  if (!n || *n <= 0) return std::nullopt;
  return static_cast<int>(*n);
}

std::pair<Text, std::optional<int>> strip_unread_markers(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return {Text(), std::nullopt};
  std::optional<int> largest;
  for (const py::Match& m : k::UNREAD_IN_TEXT_RE.finditer(t)) {
    const auto n = py::to_int(m.group_or(1, U""));
    if (!n) continue;
    const int value = static_cast<int>(*n);
    if (!largest || value > *largest) largest = value;
  }
  const Text cleaned = py::strip(blank_runs().sub(U" ", k::UNREAD_IN_TEXT_RE.sub(U" ", t)));
  return {cleaned, largest};
}

bool is_badge_num_box(const OcrBox& b, int img_w, double left_ratio) {
  if (!parse_badge_count(b.text)) return false;
  const double left_limit = img_w > 0 ? img_w * left_ratio : kBadgeLeftLimitNoWidth;
  const double base = img_w != 0 ? img_w : kBadgeSizeBaseNoWidth;
  const double width_limit = std::max(kBadgeMinWidthLimit, base * kBadgeWidthShare);
  const double height_limit = std::max(kBadgeMinHeightLimit, base * kBadgeHeightShare);
  return b.cx() < left_limit && b.w() < width_limit && b.h() < height_limit;
}

std::pair<Boxes, Boxes> split_session_badge_boxes(const Boxes& boxes, int img_w) {
  std::pair<Boxes, Boxes> out;
  for (const OcrBox& b : boxes) (is_badge_num_box(b, img_w) ? out.second : out.first).push_back(b);
  return out;
}

namespace {

// "99+" or "+99": the cap mark at either end of a count.
bool has_cap_mark(TextView text) {
  const Text t = py::strip(text);
  return t.size() > 1 && (t.front() == kBadgeCapMark || t.back() == kBadgeCapMark);
}

}  // namespace

Boxes read_capped_badges_as_cap(const Boxes& badges) {
  Boxes out = badges;
  for (OcrBox& b : out)
    if (has_cap_mark(b.text) && parse_badge_count(b.text)) b.text = Text(kCappedBadge);
  return out;
}

std::optional<Text> badge_reading(TextView text) {
  const Text t = py::strip(text);
  if (parse_badge_count(t)) return t;
  const bool digits_and_marks =
      std::all_of(t.begin(), t.end(), [](char32_t c) { return c == kBadgeCapMark || (c >= U'0' && c <= U'9'); });
  const bool has_digit = std::any_of(t.begin(), t.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
  if (digits_and_marks && has_digit && py::contains(t, TextView(&kBadgeCapMark, 1))) return Text(kCappedBadge);
  return std::nullopt;
}

std::optional<int> match_badge_to_row(const Boxes& badges, int ry1, int ry2, std::set<int>& used) {
  int best = -1;
  double best_overlap = 0.0;
  for (int i = 0; i < static_cast<int>(badges.size()); ++i) {
    const OcrBox& b = badges[i];
    if (used.count(i) || !parse_badge_count(b.text)) continue;
    double overlap = std::min(b.y2, static_cast<double>(ry2)) - std::max(b.y1, static_cast<double>(ry1));
    if (overlap <= 0.0) {
      if (b.cy() < ry1 - kBadgeNearRowPx || b.cy() > ry2 + kBadgeNearRowPx) continue;
      overlap = kNearBadgeOverlap;
    }
    if (overlap > best_overlap) {
      best = i;
      best_overlap = overlap;
    }
  }
  if (best < 0) return std::nullopt;
  used.insert(best);
  return parse_badge_count(badges[best].text);
}

bool row_is_selected_green(const cv::Mat& bgr, int y1, int y2) {
  if (bgr.empty()) return false;
  require_bgr_image(bgr, "bgr");
  const int h = bgr.rows, w = bgr.cols;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, h);
  if (y2 - y1 < kSelectedMinRowHeight || w < kSelectedMinImageWidth) return false;
  const int x1 = static_cast<int>(std::trunc(w * kSelectedLeftShare));
  const int x2 = static_cast<int>(std::trunc(w * kSelectedRightShare));
  if (x2 <= x1) return false;
  const cv::Scalar mean = cv::mean(bgr(cv::Range(y1, y2), cv::Range(x1, x2)));
  const double b = mean[0], g = mean[1], r = mean[2];
  return g > kSelectedMinGreen && g > r + kSelectedGreenOverRed && g > b + kSelectedGreenOverBlue;
}

}  // namespace kx::chatlens
