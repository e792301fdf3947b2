#include "chatlens/flat/slots_recover.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/flat/reocr_crop.hpp"
#include "chatlens/flat/slots_names.hpp"
#include "chatlens/flat/voice_readings.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;
using py::Text;

constexpr TextView kEmojiName = U"[动画表情]";

// Colour thresholds (OpenCV HSV, 0..255 for S and V).
constexpr int kVividMinSat = 80, kVividMinVal = 80;
constexpr double kVividMinShare = 0.08;
constexpr int kVividMinPixels = 20;
// Emoji sizes in px (areas in px²) of the client's look at 100 %.
constexpr int kEmojiMaxSide = 72, kEmojiMaxArea = 4200;
constexpr int kEmojiRectMin = 10, kEmojiRectMaxW = 120, kEmojiRectMaxH = 90;
constexpr int kToneRectMin = 6;
constexpr int kInkRectMin = 8, kInkMaxSat = 60, kInkMinVal = 30, kInkMaxVal = 140;
constexpr double kInkMinShare = 0.04;

// Slot decisions.
constexpr double kTimeGuardMargin = 6.0;
constexpr double kSaturatedEmojiSat = 50.0;
constexpr int kMaxOcrSlotHeight = 96;    // px at 100 %: taller slots are never read
constexpr int kShortSlotHeight = 72;     // px at 100 %: shorter unexplained slots are emojis
constexpr long kMaxReplyChars = 8;
constexpr long kMinCjkReply = 2, kMaxCjkReply = 6;
constexpr int kBubbleEdgePx = 2;         // a block's outline, rounded corners and tail root
constexpr double kBubbleReadScale = 3.0;  // enlargement of a bubble read whole

// Windows just right of the sender nickname's left edge, in px of the
// client's look at 100 % (a short bubble is about 34 px wide, 38 px tall).
struct SlotGeometry {
  int slot_h = 0;
  IRect emoji_rect, left_strip, left_tone;
};

SlotGeometry slot_geometry(double sender_x1, double slot_y1, double slot_y2, double img_w) {
  const PageLook& look = page_look();
  const auto px = [&](int at_100) { return static_cast<int>(std::lround(look.px(at_100))); };
  const int sx = static_cast<int>(std::trunc(sender_x1));
  const int y1 = static_cast<int>(std::trunc(slot_y1));
  const int y2 = static_cast<int>(std::trunc(slot_y2));
  int near_y2 = std::min(y1 + px(64), y2);
  if (near_y2 <= y1 + px(8)) near_y2 = y1 + px(36);
  SlotGeometry g;
  g.slot_h = std::max(0, y2 - y1);
  g.emoji_rect = {sx + px(8), y1 + px(4), sx + px(52), std::min(near_y2, y1 + px(48))};
  g.left_strip = {sx + px(6), y1 + px(2), std::min(static_cast<int>(std::trunc(img_w * 0.48)), sx + px(78)),
                  std::min(near_y2, y1 + px(36))};
  g.left_tone = {sx + px(6), y1 + px(4), sx + px(36), std::min(near_y2, y1 + px(30))};
  return g;
}

// The rect clamped to the image the colour tests' way (at least one pixel
// asked for), and its HSV crop.
struct HsvCrop {
  int width = 0, height = 0;
  cv::Mat hsv;
};

HsvCrop hsv_crop(const cv::Mat& bgr, IRect r, int min_side) {
  HsvCrop out;
  const int x1 = std::max(0, r.x1), y1 = std::max(0, r.y1);
  const int x2 = std::min(bgr.cols, std::max(x1 + 1, r.x2));
  const int y2 = std::min(bgr.rows, std::max(y1 + 1, r.y2));
  out.width = x2 - x1;
  out.height = y2 - y1;
  if (out.width < min_side || out.height < min_side) return out;
  if (bgr.channels() != 3) throw std::invalid_argument("bgr must be a three-channel BGR image");
  cv::cvtColor(bgr(cv::Rect(x1, y1, out.width, out.height)), out.hsv, cv::COLOR_BGR2HSV);
  return out;
}

cv::Mat channel(const cv::Mat& hsv, int c) {
  cv::Mat ch;
  cv::extractChannel(hsv, ch, c);
  return ch;
}

bool time_line_in_slot(const Boxes& boxes, double slot_y1, double slot_y2) {
  for (const OcrBox& b : boxes) {
    if (b.y1 >= slot_y1 - kTimeGuardMargin && b.y1 <= slot_y2 + kTimeGuardMargin && is_time_text(b.text)) return true;
  }
  return false;
}

bool budget_allows(const OcrBudget* budget) { return !budget || (!budget->empty() && (*budget)[0] > 0); }

const Regex& voice_seconds_with_mark() {
  static const Regex re(U"[()（）«»《》<>·•・*\\s]*(\\d{1,2})\\s*[\"'″”][()（）«»《》<>·•・*\\s]*");
  return re;
}
const Regex& not_cjk() { static const Regex re(U"[^\u4e00-\u9fff]"); return re; }
const Regex& cjk_or_letters() { static const Regex re(U"[\u4e00-\u9fffA-Za-z]+"); return re; }

// A question or exclamation mark alone, read as the mark and its dot apart
// ("?.", "!。").
const Regex& mark_read_with_its_dot() { static const Regex re(U"\\s*([？?！!])\\s*[.。·]\\s*"); return re; }

// The short reply a crop reading holds, or "".
Text reply_from_reading(const Text& raw) {
  if (auto m = mark_read_with_its_dot().fullmatch(raw)) return m->group_or(1, U"");
  Text text = extract_short_reply_crop_text(raw);
  if (text.empty()) {
    Text cjk = not_cjk().sub(U"", raw);
    const long n = static_cast<long>(cjk.size());
    if (is_common_short_reply(cjk) || (n >= kMinCjkReply && n <= kMaxCjkReply)) text = cjk;
  }
  return flat_ocr_clean_emoji_noise_text(text);
}

// A one- or two-character reply of digits or a question or exclamation
// mark ("1", "2", "？"), as people answer a count or a poll.
const Regex& tiny_reply() { static const Regex re(U"[0-9０-９]{1,2}|[？?！!]{1,2}"); return re; }

bool is_acceptable_reply(const Text& text) {
  if (text.empty() || is_system_text(text) || is_time_text(text)) return false;
  if (is_common_short_reply(text) || tiny_reply().fullmatch(text)) return true;
  return static_cast<long>(text.size()) <= kMaxReplyChars && cjk_or_letters().fullmatch(text).has_value();
}

// The seconds of a voice bubble's reading: with their mark, the icon read
// as brackets on either side or not ("33\"", "33\" 》"), or beside the
// icon with the mark lost.
std::optional<Text> voice_seconds_of(const Text& raw) {
  const Text t = py::strip(raw);
  if (auto m = voice_seconds_with_mark().fullmatch(t)) return m->group_or(1, U"");
  return flat_ocr_voice_seconds_beside_icon(t);
}

EmptySlot nothing() { return {Text(), Text(), IRect{0, 0, 0, 0}}; }

// The block less its edge: the bubble's outline beside a lone narrow glyph
// ("1") is taken into the glyph's box, or hides it from the detector.
IRect inside_edge(IRect block) {
  if (block.x2 - block.x1 <= 4 * kBubbleEdgePx || block.y2 - block.y1 <= 4 * kBubbleEdgePx) return block;
  return {block.x1 + kBubbleEdgePx, block.y1 + kBubbleEdgePx, block.x2 - kBubbleEdgePx, block.y2 - kBubbleEdgePx};
}

}  // namespace

bool flat_ocr_slot_looks_like_emoji(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty()) return false;
  const PageLook& look = page_look();
  HsvCrop c = hsv_crop(bgr, rect, kEmojiRectMin);
  if (c.hsv.empty() || c.width > look.px(kEmojiRectMaxW) || c.height > look.px(kEmojiRectMaxH)) return false;
  cv::Mat vivid = (channel(c.hsv, 1) >= kVividMinSat) & (channel(c.hsv, 2) >= kVividMinVal);
  const int count = cv::countNonZero(vivid);
  if (static_cast<double>(count) / std::max(c.width * c.height, 1) < kVividMinShare) return false;
  const double area_scale = look.scale * look.scale;
  if (count < kVividMinPixels * area_scale) return false;
  const cv::Rect blob = cv::boundingRect(vivid);
  return blob.width <= look.px(kEmojiMaxSide) && blob.height <= look.px(kEmojiMaxSide) &&
         blob.width * blob.height <= kEmojiMaxArea * area_scale;
}

double flat_ocr_left_mean_sat(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty()) return 0.0;
  HsvCrop c = hsv_crop(bgr, rect, kToneRectMin);
  if (c.hsv.empty()) return 0.0;
  return cv::mean(c.hsv)[1];
}

bool flat_ocr_slot_left_has_ink(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty()) return false;
  HsvCrop c = hsv_crop(bgr, rect, kInkRectMin);
  if (c.hsv.empty()) return false;
  cv::Mat s = channel(c.hsv, 1), v = channel(c.hsv, 2);
  cv::Mat ink = (s <= kInkMaxSat) & (v >= kInkMinVal) & (v <= kInkMaxVal);
  return static_cast<double>(cv::countNonZero(ink)) / std::max(c.width * c.height, 1) >= kInkMinShare;
}

EmptySlot flat_ocr_try_recover_empty_slot(const cv::Mat& bgr, const std::optional<OcrBox>& sender_box,
                                          double slot_y1, double slot_y2, double img_w, const Boxes& boxes,
                                          const OcrEnginePtr& ocr_engine, OcrBudget* ocr_budget) {
  if (bgr.empty() || !sender_box) return nothing();
  const SlotGeometry g = slot_geometry(sender_box->x1, slot_y1, slot_y2, img_w);
  const bool looks_emoji = flat_ocr_slot_looks_like_emoji(bgr, g.emoji_rect);
  const double left_sat = flat_ocr_left_mean_sat(bgr, g.left_tone);
  if (time_line_in_slot(boxes, slot_y1, slot_y2)) return nothing();
  if (looks_emoji && left_sat >= kSaturatedEmojiSat) return {Text(U"emoji"), Text(kEmojiName), g.emoji_rect};
  const PageLook& look = page_look();
  if (ocr_engine && budget_allows(ocr_budget) && g.slot_h < look.px(kMaxOcrSlotHeight)) {
    if (ocr_budget) (*ocr_budget)[0] -= 1;  // a run that reads nothing still costs one
    const Text text = reply_from_reading(flat_ocr_fast_crop_ocr(bgr, g.left_strip, ocr_engine, kFastCropScale));
    if (is_acceptable_reply(text)) return {Text(U"message"), text, g.left_strip};
  }
  if (looks_emoji || g.slot_h < look.px(kShortSlotHeight)) return {Text(U"emoji"), Text(kEmojiName), g.emoji_rect};
  return nothing();
}

EmptySlot flat_ocr_bubble_reading(const Text& raw, IRect block) {
  if (auto seconds = voice_seconds_of(raw)) return {Text(U"voice"), U"语音 " + *seconds + U"\"", block};
  const Text text = py::strip(raw);
  if (text.empty()) return nothing();
  return {Text(U"message"), text, block};
}

EmptySlot flat_ocr_read_slot_block(const cv::Mat& bgr, IRect block, const OcrEnginePtr& ocr_engine,
                                   OcrBudget* ocr_budget) {
  if (bgr.empty() || !ocr_engine || !budget_allows(ocr_budget)) return nothing();
  if (ocr_budget) (*ocr_budget)[0] -= 1;
  const Text raw = flat_ocr_fast_crop_ocr(bgr, inside_edge(block), ocr_engine, kBubbleReadScale);
  if (auto seconds = voice_seconds_of(raw)) return {Text(U"voice"), U"语音 " + *seconds + U"\"", block};
  const Text text = reply_from_reading(raw);
  if (is_acceptable_reply(text)) return {Text(U"message"), text, block};
  return nothing();
}

}  // namespace kx::chatlens
