#include "chatlens/bubbles/sender_reply.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/items/item_slots.hpp"
#include "chatlens/bubbles/mask_boxes.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/cropocr/short_reply_fix.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/quotes/bar_detector.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

// The search band below a nickname row.
constexpr int kBandTopGap = 2;
constexpr int kBandExtraDepth = 14;   // beyond the largest nickname-to-bubble gap
constexpr int kBandLeftSlack = 6;
constexpr int kBandRightReach = 72;
constexpr double kBandMinWidthShare = 0.28;
constexpr int kMinBandRows = 10, kMinBandCols = 12;
// A grey bubble box in the band.
constexpr int kMinBoxSide = 12, kMinBoxArea = 140;
constexpr double kMaxBoxWidthShare = 0.45;
constexpr int kMaxBoxHeight = 72;
constexpr double kMaxAspect = 6.5, kMinAspect = 0.2;
// Coverage.
constexpr double kCoverIou = 0.12;
constexpr int kCoverDy = 6;
constexpr double kCoverMinDx = 48.0, kCoverDxShare = 0.08;
// Readings.
constexpr std::size_t kMaxPlainReplyLength = 10;

struct SenderRow {
  Text name;
  double bottom, left, right;
};

bool is_acceptable_box(const cv::Rect& b, int image_w) {
  if (b.width < kMinBoxSide || b.height < kMinBoxSide || b.width * b.height < kMinBoxArea) return false;
  if (b.width > kMaxBoxWidthShare * image_w || b.height > kMaxBoxHeight) return false;
  const double aspect = double(b.width) / std::max(1, b.height);
  return aspect <= kMaxAspect && aspect >= kMinAspect;
}

// Nickname rows of the OCR lines, then of the sender items; one per row key.
std::vector<SenderRow> sender_rows(const Items& items, const Boxes& boxes, IPoint origin) {
  std::vector<SenderRow> rows;
  std::set<long long> keys;
  auto first_of_row = [&](double top) { return keys.insert(py::round_int(top * 0.5)).second; };
  for (const OcrBox& b : boxes) {
    const Text t = py::strip(b.text);
    if (!is_wechat_at_sender_name(t) && !is_wechat_at_sender_ocr_line(t)) continue;
    if (first_of_row(b.y1)) rows.push_back({normalize_wechat_at_sender_text(t), b.y2, b.x1, b.x2});
  }
  for (const PseudoItem& it : items) {
    if (it.kind != U"sender") continue;
    const Text t = normalize_wechat_at_sender_text(py::strip(it.name));
    if (!is_wechat_at_sender_name(t) && !k::WECHAT_AT_MARKER_RE.found_in(t)) continue;
    if (first_of_row(it.rect.y1 - origin.y))
      rows.push_back({t, double(it.rect.y2 - origin.y), double(it.rect.x1 - origin.x), double(it.rect.x2 - origin.x)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const SenderRow& a, const SenderRow& b) { return a.bottom < b.bottom; });
  return rows;
}

// The bubble's text: its core's OCR lines, else (with an engine) crop OCR.
Text read_reply(const cv::Mat& image_bgr, const Boxes& boxes, IRect bubble, const OcrEnginePtr& engine) {
  Text text;
  if (!boxes.empty())
    text = normalize_short_reply_ocr(bubble_core_text(boxes, FRect{double(bubble.x1), double(bubble.y1),
                                                                    double(bubble.x2), double(bubble.y2)}));
  if (text.empty() && engine) text = py::strip(ocr_crop_text(image_bgr, bubble, std::nullopt, engine));
  if (text.empty()) return text;
  return bubble_crop_reading(text, bubble);
}

// A reading that is a plausible short reply, not a notice or a nickname.
bool is_acceptable_reply(const Text& text, const cv::Mat& image_bgr, IRect bubble) {
  if (text.empty() || !looks_like_message_content(text, image_bgr, bubble)) return false;
  if (text.size() > kMaxPlainReplyLength && !is_common_short_reply(text)) return false;
  if (is_system_text(text) || (py::contains(text, U"邀请") && py::contains(text, U"加入"))) return false;
  return !is_wechat_at_sender_name(text) && !is_wechat_at_sender_ocr_line(text);
}

PseudoItem reply_item(const Text& text, const Text& sender, IRect bubble, IPoint origin) {
  PseudoItem item;
  item.name = message_name(text);
  item.class_name = Text(kTextItemClass);
  item.aid = Text(k::BUBBLE_AID);
  item.side = U"left";
  item.rect = screen_rect_of(bubble, origin);
  item.kind = U"message";
  item.extras.set("sender", sender);
  return item;
}

}  // namespace

std::optional<IRect> find_receive_bubble_below_sender(const cv::Mat& bgr, double sender_y2, double sender_x1,
                                                      double sender_x2, int img_w) {
  if (bgr.empty()) return std::nullopt;
  require_bgr_image(bgr, "bgr");
  const int h = bgr.rows, w = bgr.cols;
  const int row = static_cast<int>(sender_y2);
  const int y0 = std::max(0, row + kBandTopGap);
  const int y1 = std::min(h, row + static_cast<int>(k::SENDER_BUBBLE_MAX_GAP) + kBandExtraDepth);
  const int x0 = std::max(0, static_cast<int>(sender_x1) - kBandLeftSlack);
  const int x1 = std::min(w, std::max(static_cast<int>(sender_x2) + kBandRightReach, static_cast<int>(img_w * kBandMinWidthShare)));
  if (y1 - y0 < kMinBandRows || x1 - x0 < kMinBandCols) return std::nullopt;
  cv::Mat mask = neutral_bubble_mask(bgr(cv::Range(y0, y1), cv::Range(x0, x1)), chat_background(bgr));
  std::optional<cv::Rect> best;
  for (const cv::Rect& b : cleaned_outer_boxes(mask, {3, 2, 0})) {
    if (!is_acceptable_box(b, w)) continue;
    if (!best || b.area() > best->area()) best = b;
  }
  if (!best) return std::nullopt;
  return IRect{x0 + best->x, y0 + best->y, x0 + best->x + best->width, y0 + best->y + best->height};
}

bool wechat_sender_reply_already_covered(const Items& items, IRect bubble_rect, IPoint origin, int img_w) {
  if (bubble_has_message_item(items, bubble_rect, origin, kCoverIou)) return true;
  const IRect b = screen_rect_of(bubble_rect, origin);
  const double cb = (b.x1 + b.x2) * 0.5;
  const double reach = std::max(kCoverMinDx, img_w * kCoverDxShare);
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    if (it.kind != U"message" || it.side != U"left") return false;
    if (it.rect.y1 > b.y2 + kCoverDy || it.rect.y2 < b.y1 - kCoverDy) return false;
    return std::abs((it.rect.x1 + it.rect.x2) * 0.5 - cb) <= reach;
  });
}

std::size_t append_wechat_sender_reply_items(Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes_in,
                                             IPoint origin, int img_w, OcrEnginePtr ocr_engine) {
  if (image_bgr.empty() || img_w <= 0) return 0;
  const Boxes& boxes = boxes_or_empty(boxes_in);
  std::size_t added = 0;
  for (const SenderRow& row : sender_rows(items, boxes, origin)) {
    const std::optional<IRect> found = find_receive_bubble_below_sender(image_bgr, row.bottom, row.left, row.right, img_w);
    // A bubble the view's edge cuts reads the lines that show whole.
    const std::optional<IRect> bubble = found ? std::optional<IRect>(rows_shown_whole(image_bgr, *found)) : std::nullopt;
    if (!bubble || bubble->y2 <= bubble->y1 || wechat_sender_reply_already_covered(items, *bubble, origin, img_w)) continue;
    const Text text = read_reply(image_bgr, boxes, *bubble, ocr_engine);
    if (!is_acceptable_reply(text, image_bgr, *bubble)) continue;
    items.push_back(reply_item(text, row.name, *bubble, origin));
    ++added;
  }
  return added;
}

Items& recover_wechat_sender_reply_bubbles(Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                           IPoint origin, int img_w, OcrEnginePtr ocr_engine) {
  if (append_wechat_sender_reply_items(items, image_bgr, boxes, origin, img_w, std::move(ocr_engine)) > 0)
    sort_items_by_position(items);
  return items;
}

}  // namespace kx::chatlens
