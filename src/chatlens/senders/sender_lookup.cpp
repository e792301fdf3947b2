/*
 * Offers three separate searches for the sender of one received bubble, none of which calls
 * another. The first tests the page's OCR boxes one by one, the second reads the strip above the
 * bubble again and groups the result into lines, and the third takes the inviter's name from a
 * system notice. Where several nickname lines qualify in the first two, the lowest one wins, as it
 * is nearest the bubble.
 */
#include "chatlens/senders/sender_lookup.hpp"

#include <algorithm>

#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBoxReachAbove = 58.0;   // px above the bubble's top
constexpr double kBoxReachBelow = 6.0;    // px below it
constexpr double kSpanSlackLeft = 24.0;
constexpr double kSpanSlackRight = 36.0;
constexpr double kSenderColumnShare = 0.46;
constexpr double kCropRightShare = 0.55;
constexpr int kCropLeftPad = 6;
constexpr int kCropRightPad = 24;
constexpr int kCropRightReachNoWidth = 120;
constexpr int kCropAbove = 54;
constexpr int kCropBelowTop = 2;
constexpr int kMinCropHeight = 10;
constexpr int kMinCropWidth = 24;
constexpr double kCropScale = 3.0;
constexpr double kNoticeAbove = 8.0;
constexpr double kNoticeBelow = 120.0;
constexpr std::size_t kMaxNoticeName = 12;

bool is_nickname_text(TextView t) { return is_wechat_at_sender_name(t) || is_wechat_at_sender_ocr_line(t); }

IRect strip_above(const cv::Mat& image, IRect rect, int img_w) {
  // With a width of 1000 and a bubble ending at 300 the strip reaches to 550; with no width known
  // it reaches to 420. The image's right edge caps both.
  const int right_limit = img_w != 0 ? trunc_px(img_w * kCropRightShare) : rect.x2 + kCropRightReachNoWidth;
  return {std::max(0, rect.x1 - kCropLeftPad), std::max(0, rect.y1 - kCropAbove),
          std::min(image.cols, std::max(rect.x2 + kCropRightPad, right_limit)),
          std::max(0, std::min(image.rows, rect.y1 + kCropBelowTop))};
}

// The lowest nickname line that crop OCR read in the strip ("" for none).
Text lowest_nickname_line(const cv::Mat& image, const Boxes& read) {
  Text best;
  // Below any real bottom edge, so a line that ends at 0 still counts.
  double best_bottom = -1.0;
  for (const Boxes& line : cluster_ocr_lines_by_y(read)) {
    const Text text = join_sender_line_boxes(line);
    // Either test is enough: the line test also weighs boxes and image, the other sees the text
    // alone.
    if (!line_looks_like_sender(text, line, image) && !is_nickname_text(text)) continue;
    double bottom = line.front().y2;
    for (const OcrBox& b : line) bottom = std::max(bottom, b.y2);
    if (bottom >= best_bottom) {
      best_bottom = bottom;
      best = normalize_wechat_at_sender_text(text);
    }
  }
  return best;
}

}  // namespace

Text find_wechat_sender_above_rect(const Boxes& boxes, IRect rect, int img_w) {
  Text best;
  double best_bottom = -1.0;
  for (const OcrBox& b : boxes) {
    // Only the box's bottom edge is tested: for a bubble top at 200 it must lie from 142 to 206.
    if (b.y2 > rect.y1 + kBoxReachBelow || b.y2 < rect.y1 - kBoxReachAbove) continue;
    if (b.x2 < rect.x1 - kSpanSlackLeft || b.x1 > rect.x2 + kSpanSlackRight) continue;
    // A width of 0 turns the column limit off.
    if (img_w > 0 && b.cx() >= kSenderColumnShare * img_w) continue;
    const Text t = py::strip(b.text);
    if (!is_nickname_text(t)) continue;
    if (b.y2 >= best_bottom) {
      best_bottom = b.y2;
      best = normalize_wechat_at_sender_text(t);
    }
  }
  return best;
}

Text ocr_wechat_sender_above_rect(const cv::Mat& image_bgr, IRect rect, OcrEnginePtr ocr_engine, int img_w) {
  if (image_bgr.empty() || !ocr_engine) return Text();
  const IRect crop = strip_above(image_bgr, rect, img_w);
  // A bubble near the top of the image leaves too little to read: a top at 5 gives a strip from 0
  // to 7, under the 10 px needed.
  if (crop.y2 - crop.y1 < kMinCropHeight || crop.x2 - crop.x1 < kMinCropWidth) return Text();
  const Text best = lowest_nickname_line(image_bgr, ocr_crop_boxes(image_bgr, crop, kCropScale, ocr_engine));
  if (!best.empty()) return best;
  // When no single line passes, the strip is read a second time as one text, at the cost of
  // another OCR run.
  const Text whole = py::strip(ocr_crop_text(image_bgr, crop, kCropScale, ocr_engine));
  return is_nickname_text(whole) ? normalize_wechat_at_sender_text(whole) : Text();
}

Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect) {
  // The lazy group stops at the first "邀请" that follows: "微信的小李邀请你" gives "小李".
  static const py::Regex kInviter(U"微信的(.+?)邀请");
  static const py::Regex kNameChar(U"[\\u4e00-\\u9fffA-Za-z]");
  const double cy = (bubble_rect.y1 + bubble_rect.y2) * 0.5;
  for (const PseudoItem& it : items) {
    if (it.kind != U"system") continue;
    const Text text = stripped_name(it);
    if (text.empty()) continue;
    const double centre = (it.rect.y1 + it.rect.y2) * 0.5;
    // Both distances run from centre to centre: for a bubble from 100 to 200 the notice's centre
    // must lie from 142 to 270.
    if (centre < cy - kNoticeAbove || centre > cy + kNoticeBelow) continue;
    const auto m = kInviter.search(text);
    if (!m) continue;
    const Text name = py::strip(m->group_or(1, U""));
    // A name of digits or signs only is refused, and the search goes on to the next notice.
    if (name.empty() || name.size() > kMaxNoticeName || !kNameChar.found_in(name)) continue;
    // The marker is added because the notice gives the bare name, while callers get the nickname
    // in its normal form.
    return normalize_wechat_at_sender_text(name + U" @ 微信");
  }
  return Text();
}

}  // namespace kx::chatlens
