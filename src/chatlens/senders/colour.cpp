/*
 * Tells enterprise nickname rows from message text by the share of orange and grey pixels in a
 * line. The place of the "@" in the text gives an estimate of where the company suffix lies, and
 * that part is measured separately from the whole line. The body-text test first asks the
 * enterprise test, so the two cannot both hold for one line. OCR lines are measured in image
 * coordinates as they come, while items are first moved from screen to image by the origin.
 */
#include "chatlens/senders/colour.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/pixels/text_colour.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// Thresholds of the enterprise-line and enterprise-item decisions.
constexpr double kSuffixOrangeWithLowGrey = 0.18;
constexpr double kLowLineGrey = 0.28;
// From this share on, the suffix decides whatever the grey of the line.
constexpr double kSuffixOrangeAlone = 0.25;
constexpr double kLineOrange = 0.28;
constexpr double kLineOrangeMaxGrey = 0.2;
// Thresholds of the grey body-text decision.
constexpr double kBodyLineGrey = 0.3;
// A suffix at or above this share keeps a grey line from being called body text.
constexpr double kBodyMaxSuffixOrange = 0.15;
// Growing a rect for the second body-background test.
constexpr double kGrowShare = 0.25;
constexpr int kMinGrow = 3;
constexpr double kGrownGreyBonus = 0.06;

IRect truncated(FRect r) {
  return {static_cast<int>(std::trunc(r.x1)), static_cast<int>(std::trunc(r.y1)),
          static_cast<int>(std::trunc(r.x2)), static_cast<int>(std::trunc(r.y2))};
}

double orange_over(const cv::Mat& bgr, IRect r) { return enterprise_at_color_ratio(bgr, r.x1, r.y1, r.x2, r.y2); }
double grey_over(const cv::Mat& bgr, IRect r) { return bubble_body_gray_ratio(bgr, r.x1, r.y1, r.x2, r.y2); }

// Without a suffix rect the share is 0, so the suffix rules of the enterprise test fail, but a
// line that is orange as a whole can still pass.
double suffix_orange(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  const auto suffix = at_suffix_local_rect(line, joined);
  return suffix ? orange_over(bgr, *suffix) : 0.0;
}

// The index of the first "@" when no external-contact marker starts there.
long enterprise_at_index(TextView t) {
  // The marker is looked for from the first "@" to the end of the text, so one at a later "@" also
  // gives -1.
  const long at = py::find(t, U"@");
  if (at < 0) return -1;
  if (k::WECHAT_AT_MARKER_RE.found_in(t.substr(static_cast<std::size_t>(at)))) return -1;
  return at;
}

double at_fraction(long at, std::size_t length) {
  // The lower bound of 1 keeps an empty text from dividing by zero.
  return static_cast<double>(at) / static_cast<double>(std::max<std::size_t>(length, 1));
}

}  // namespace

std::optional<IRect> at_suffix_local_rect(const Boxes& line, TextView joined) {
  const Text t = py::strip(joined);
  const long at = enterprise_at_index(t);
  if (at < 0) return std::nullopt;
  const FRect box = sender_line_bbox(line);
  if (box.x2 - box.x1 < 4) return std::nullopt;
  // Characters are taken as equally wide. For "Amy@ABCD" the "@" is at 3 of 8, so in a box from x
  // 100 to 180 the suffix starts at 130.
  const double sx1 = box.x1 + (box.x2 - box.x1) * at_fraction(at, t.size());
  if (box.x2 - sx1 < 3) return std::nullopt;
  return truncated(FRect{sx1, box.y1, box.x2, box.y2});
}

bool line_has_enterprise_at_color(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  if (bgr.empty() || line.empty()) return false;
  const IRect box = truncated(sender_line_bbox(line));
  const double line_orange = orange_over(bgr, box);
  const double line_grey = grey_over(bgr, box);
  const double suffix = suffix_orange(bgr, line, joined);
  // A weaker orange suffix needs a line with little grey: 0.20 passes with grey 0.25, but with
  // grey 0.30 it falls below the 0.25 needed alone.
  if (suffix >= kSuffixOrangeWithLowGrey && line_grey < kLowLineGrey) return true;
  if (suffix >= kSuffixOrangeAlone) return true;
  return line_orange >= kLineOrange && line_grey < kLineOrangeMaxGrey;
}

bool line_looks_like_bubble_body_text(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  if (bgr.empty() || line.empty() || !py::contains(joined, U"@")) return false;
  if (line_has_enterprise_at_color(bgr, line, joined)) return false;
  const double line_grey = grey_over(bgr, truncated(sender_line_bbox(line)));
  // A line can fail both tests: grey 0.29 with suffix 0.16 is neither enterprise nor body text,
  // and the wording must decide.
  return line_grey >= kBodyLineGrey && suffix_orange(bgr, line, joined) < kBodyMaxSuffixOrange;
}

bool item_has_enterprise_at_color(const cv::Mat& bgr, const PseudoItem& it, FPoint origin) {
  if (bgr.empty()) return false;
  const Text name = stripped_name(it);
  const long at = enterprise_at_index(name);
  if (at < 0) return false;
  const int ox = static_cast<int>(std::trunc(origin.x));
  const int oy = static_cast<int>(std::trunc(origin.y));
  // Item rects are in screen pixels, so the origin is taken off before the image is read.
  const IRect local{it.rect.x1 - ox, it.rect.y1 - oy, it.rect.x2 - ox, it.rect.y2 - oy};
  const double item_grey = grey_over(bgr, local);
  const double sx1 = local.x1 + (local.x2 - local.x1) * at_fraction(at, name.size());
  const double suffix = orange_over(bgr, IRect{static_cast<int>(std::trunc(sx1)), local.y1, local.x2, local.y2});
  // Grey is measured over the whole item and orange over the estimated suffix. Unlike the line
  // test, orange across the whole rect does not decide here.
  if (suffix >= kSuffixOrangeWithLowGrey && item_grey < kLowLineGrey) return true;
  return suffix >= kSuffixOrangeAlone;
}


}  // namespace kx::chatlens
