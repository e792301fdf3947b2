#include "chatlens/attribution/rect_refine.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/intake/ocr_hits.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/filecards/card_match.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

// The window of OCR hits around the item: a share of its height within
// limits, and never short of the item's own lines: half its height from
// its middle.
constexpr double kHitWindowShare = 1.15;
constexpr int kMinHitWindow = 22;
constexpr int kMaxHitWindow = 90;
// Sanity limits of a new rect.
constexpr std::size_t kShortMessageLength = 16;
constexpr int kShortMessageMinHeight = 52;
constexpr double kShortMessageGrowth = 2.2;
constexpr double kShortMessageWidthShare = 0.42;
constexpr std::size_t kTinyTextLength = 3;
constexpr double kTinyTextWidthShare = 0.35;
constexpr int kTinyTextMaxHeight = 80;
constexpr double kMessageMinHeight = 160.0;
constexpr double kMessageGrowth = 2.5;
// How far a voice item's lines may reach past its bubble (the OCR boxes' margin).
constexpr int kVoiceLineSlack = 4;

int height_of(IRect r) { return std::max(1, r.y2 - r.y1); }

bool centre_inside(const OcrBox& b, IRect r) { return b.cx() >= r.x1 && b.cx() <= r.x2 && b.cy() >= r.y1 && b.cy() <= r.y2; }

// The item's own lines on its rect, which the text match passes over: "王芳:"
// over a quoted text (too short to match), or the short last line of an own
// wide bubble, left of the middle (on the other side of the side test).  A
// line is one of the name's blank-separated words.
void add_own_lines_on_rect(Boxes& hits, const Boxes& boxes, const Text& name, const PseudoItem& it, FPoint origin) {
  const std::vector<Text> words = py::split(name);
  const IRect local = item_local_rect(it, origin);
  for (const auto& b : boxes) {
    const Text bt = py::strip(b.text);
    if (bt.empty() || !centre_inside(b, local)) continue;
    if (std::find(words.begin(), words.end(), bt) == words.end()) continue;
    if (std::find(hits.begin(), hits.end(), b) == hits.end()) hits.push_back(b);
  }
}

// The hits a band of chat background parts from the item's rect: lines of
// the next or the previous bubble that read like one of the item's (a head
// line that opens several messages alike).  None without a screenshot.
Boxes without_hits_in_other_bubbles(Boxes hits, const PseudoItem& it, FPoint origin, const cv::Mat& bgr) {
  if (bgr.empty()) return hits;
  const IRect local = item_local_rect(it, origin);
  std::erase_if(hits, [&](const OcrBox& b) {
    if (centre_inside(b, local)) return false;
    const IRect line = box_pixels(b);
    return b.cy() > local.y2 ? background_band_parts(bgr, local, line) : background_band_parts(bgr, line, local);
  });
  return hits;
}

// The rect from the OCR lines of the item's own text near it; for a file
// message, the card at the height of those lines when there is one.
std::optional<IRect> rect_from_ocr(const PseudoItem& it, const Text& name, bool is_file, const Boxes& boxes,
                                   FPoint origin, int img_w, const Cards& cards, const cv::Mat& bgr) {
  const int h = height_of(it.rect);
  const double window =
      std::max(0.5 * h, static_cast<double>(std::min(kMaxHitWindow, std::max(kMinHitWindow, static_cast<int>(h * kHitWindowShare)))));
  Boxes hits = without_hits_in_other_bubbles(
      ocr_hits_within(ocr_hits_for_text(boxes, name, it.side, img_w), it, origin, window), it, origin, bgr);
  add_own_lines_on_rect(hits, boxes, name, it, origin);
  const auto rect = bbox_from_ocr_hits(hits, origin);
  if (!rect || !is_file || cards.empty()) return rect;
  const double mid = (rect->y1 + rect->y2) * 0.5 - static_cast<int>(std::trunc(origin.y));
  const auto card = file_card_rect_for_item(it, cards, origin, img_w, mid);
  return card ? card : rect;
}

// The old rect when the new one is far too tall or wide for the item.
IRect within_sanity_limits(const PseudoItem& it, const Text& name, IRect fresh, int img_w) {
  const int h = height_of(it.rect);
  const int nw = fresh.x2 - fresh.x1, nh = fresh.y2 - fresh.y1;
  IRect out = fresh;
  if (name.size() <= kShortMessageLength && it.kind == U"message") {
    if (nh > std::max(kShortMessageMinHeight, static_cast<int>(h * kShortMessageGrowth)) ||
        nw > img_w * kShortMessageWidthShare)
      out = it.rect;
  } else if (name.size() <= kTinyTextLength) {
    if (nw > img_w * kTinyTextWidthShare || nh > kTinyTextMaxHeight) out = it.rect;
  }
  if (it.kind == U"message" && out.y2 - out.y1 > std::max(kMessageMinHeight, h * kMessageGrowth)) out = it.rect;
  return out;
}

// A voice item's rect is its bubble, which holds the duration's line well
// inside it (the sound wave and the padding around): lines inside the rect
// leave it as it is.
bool voice_bubble_holds(const PseudoItem& it, IRect fresh) {
  return it.kind == U"voice" && rect_holds(it.rect, fresh, kVoiceLineSlack);
}

PassResult refined_rects(const Items& items, const Boxes& boxes, FPoint origin, int img_w, const Cards& file_cards,
                         const cv::Mat& image_bgr) {
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (kind_is_any(it, {U"time", U"system", U"image", U"video", U"sender", U"unknown"})) {
      out.keep(i);
      continue;
    }
    const Text name = stripped_name(it);
    const bool is_file = is_file_message_name(name);
    std::optional<IRect> fresh;
    if (is_file && !file_cards.empty()) fresh = file_card_rect_for_item(it, file_cards, origin, img_w);
    if (!fresh) fresh = rect_from_ocr(it, name, is_file, boxes, origin, img_w, file_cards, image_bgr);
    if (!fresh || voice_bubble_holds(it, *fresh)) {
      out.keep(i);
      continue;
    }
    PseudoItem refined = it;
    refined.rect = within_sanity_limits(it, name, *fresh, img_w);
    out.add(std::move(refined));
  }
  return out;
}

}  // namespace

PassResult refine_item_rects_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                  const Cards& file_cards) {
  return refined_rects(items, boxes, origin, img_w, file_cards, cv::Mat());
}

Items refine_item_rects_from_ocr(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                 const Cards& file_cards) {
  return refine_item_rects_pass(items, boxes, origin, img_w, file_cards).to_items(items);
}

Items refine_item_rects_on_screenshot(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                      const Cards& file_cards, const cv::Mat& image_bgr) {
  return refined_rects(items, boxes, origin, img_w, file_cards, image_bgr).to_items(items);
}

}  // namespace kx::chatlens
