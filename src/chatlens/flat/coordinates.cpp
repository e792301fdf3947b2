/*
 * Judges single OCR lines by text or geometry and moves whole sets of lines from screen to
 * screenshot coordinates. Screen pixels are told from local ones by different evidence: the
 * centring test looks at one box's shifted centre, the shift at the bounding box of all lines
 * together. Nothing is kept between calls but a compiled pattern.
 */
#include "chatlens/flat/coordinates.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/intake/clustering.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr long kAtSenderMaxChars = 48;
constexpr double kCenterMinTolerance = 8.0;
constexpr double kAlreadyLocalCentre = -2.0;
// Slack of the image rectangle when telling screen lines from local ones.
constexpr double kRectSlackBefore = 8.0;   // left of / above the rectangle
constexpr double kRectSlackAfter = 24.0;   // right of / below it

const py::Regex& ends_in_wechat_marker() {
  static const py::Regex re(UR"(@\s*微信\s*$)");
  return re;
}

// The lines lie within the image placed at (x0, y0), allowing the slack; a
// height of 0 or less leaves the bottom open.
bool fits_rectangle(const FRect& e, double x0, double y0, double w, double h) {
  if (e.x1 < x0 - kRectSlackBefore || e.x2 > x0 + w + kRectSlackAfter) return false;
  if (e.y1 < y0 - kRectSlackBefore) return false;
  return h <= 0 || e.y2 <= y0 + h + kRectSlackAfter;
}

}  // namespace

bool flat_ocr_is_at_sender_text(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  // The length limit guards this loose end-of-text pattern alone; a longer text can still pass
  // through the name tests below.
  if (ends_in_wechat_marker().search(t) && static_cast<long>(t.size()) <= kAtSenderMaxChars) return true;
  return is_wechat_at_sender_name(t) || is_wechat_at_sender_ocr_line(t) || is_enterprise_at_sender_name(t);
}

Text flat_ocr_normalize_sender(TextView text) { return py::strip(text); }

bool flat_ocr_is_absolute_center(const OcrBox& b, double img_w, double max_ratio, double max_px, double x_origin) {
  const double w = img_w;
  if (w <= 0) return false;
  double centre = (b.x1 + b.x2) * 0.5 - x_origin;
  // With x_origin 400, a local box from 100 to 300 shifts to -200, below -2, so its plain centre
  // 200 is used.
  if (centre < kAlreadyLocalCentre) centre = (b.x1 + b.x2) * 0.5;
  // The cap is applied last, so a max_px under 8 beats the 8 px floor.
  const double limit = std::min(std::max(max_ratio * w, kCenterMinTolerance), max_px);
  return std::abs(centre - w * 0.5) <= limit;
}

Boxes flat_ocr_boxes_to_local(const Boxes& boxes, IPoint origin, std::optional<IPoint> image_size) {
  if (boxes.empty() || !image_size || image_size->x <= 0) return boxes;
  const double w = image_size->x, h = image_size->y;
  const double ox = origin.x, oy = origin.y;
  if (ox == 0 && oy == 0) return boxes;
  const FRect e = cluster_bbox(boxes);
  // With origin x 500, a 400 px wide image and lines from 520 to 700 that fit vertically, the
  // screen rectangle holds them but 700 exceeds the local limit 400 + 24, so they become 20 to
  // 200.
  if (!fits_rectangle(e, ox, oy, w, h) || fits_rectangle(e, 0.0, 0.0, w, h)) return boxes;
  Boxes out;
  out.reserve(boxes.size());
  for (const OcrBox& b : boxes) out.push_back(OcrBox{b.text, b.score, b.x1 - ox, b.y1 - oy, b.x2 - ox, b.y2 - oy});
  return out;
}

double flat_ocr_box_height(const OcrBox& b) {
  const double h = b.y2 - b.y1;
  return h > 0 ? h : 0.0;
}

}  // namespace kx::chatlens
