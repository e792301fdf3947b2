/*
 * Joins a picture item back to the message above it when its shape and position suggest the
 * wrapped last line of that text. The pass walks the items from the top, tests each against the
 * last output item, has the line read from the OCR boxes or the pixels, and replaces that output
 * item with the joined one. A joined item is thus the upper one for the next test, so several
 * tails can follow one another.
 */
#include "chatlens/merge/false_tails.hpp"

#include <algorithm>

#include "chatlens/items/line_geometry.hpp"
#include "chatlens/merge/tail_reading.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kTextAboveMinLength = 12;
// Pixels from the upper bottom to the lower top: with the text ending at y 200, a tail may start
// from 196 to 212.
constexpr int kTailMinGap = -4;
constexpr int kTailMaxGap = 12;

// Text above that ends in one of these marks counts as complete, so the picture below it stays.
const py::Regex kSentenceEnd{UR"([。！？!?；;]$)"};

bool is_picture_label(const py::Text& name) {
  return name == U"图片" || name == U"[图片]" || py::startswith(name, U"图片");
}

// Exact match, unlike the label test: a line read as "图片" plus more words is kept as text.
bool is_placeholder(const py::Text& text) { return text == U"图片" || text == U"[图片]"; }

}  // namespace

bool looks_like_false_image_text_tail(const PseudoItem& prev, const PseudoItem& cur) {
  if (prev.kind != U"message" || cur.kind != U"image") return false;
  if (prev.side != cur.side || (prev.side != U"left" && prev.side != U"right")) return false;
  const py::Text above = py::strip(prev.name);
  if (above.size() < kTextAboveMinLength) return false;
  if (!is_picture_label(py::strip(cur.name))) return false;
  const int gap = cur.rect.y1 - prev.rect.y2;
  if (gap < kTailMinGap || gap > kTailMaxGap) return false;
  const int w = std::max(1, cur.rect.x2 - cur.rect.x1);
  const int h = std::max(1, cur.rect.y2 - cur.rect.y1);
  if (!is_text_line_bubble_shape(w, h)) return false;
  if (!bubble_line_x_overlap(prev, cur)) return false;
  return !kSentenceEnd.found_in(above);
}

// The tail gives only its rect; its name and extras are dropped.
PseudoItem text_with_tail(const PseudoItem& prev, const PseudoItem& tail, py::Text name) {
  PseudoItem out;
  out.name = std::move(name);
  out.class_name = U"Vodizu::ChatTextItemView";
  out.aid = prev.aid.empty() ? py::Text(k::BUBBLE_AID) : prev.aid;
  out.side = prev.side;
  out.rect = {std::min(prev.rect.x1, tail.rect.x1), prev.rect.y1, std::max(prev.rect.x2, tail.rect.x2),
              std::max(prev.rect.y2, tail.rect.y2)};
  out.selected = prev.selected;
  out.kind = U"message";
  out.extras = prev.extras;
  return out;
}

Items merge_false_image_text_tails(const Items& items, const Boxes& boxes, FPoint origin, const cv::Mat& image_bgr,
                                   const OcrEnginePtr& ocr_engine) {
  if (items.size() < 2) return items;
  Items sorted = items;
  sort_items_top_left(sorted);
  Items out{sorted.front()};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const PseudoItem& cur = sorted[i];
    if (!looks_like_false_image_text_tail(out.back(), cur)) {
      out.push_back(cur);
      continue;
    }
    const TailReading reading =
        read_tail_text(boxes, item_local_rect(cur, origin), LineSource::kCoreOnly, image_bgr, ocr_engine);
    // Without a reading the picture stays an item of its own.
    if (!reading.read) {
      out.push_back(cur);
      continue;
    }
    const py::Text above = py::strip(out.back().name);
    // A reading that is empty or a mere placeholder adds no words, yet the picture still goes and
    // the message's rect grows over it.
    const py::Text merged = reading.text.empty() || is_placeholder(reading.text)
                                ? above
                                : join_wrapped_message_names(above, reading.text);
    out.back() = text_with_tail(out.back(), cur, with_trailing_blank(fix_message_body_ocr(merged)));
  }
  return out;
}

}  // namespace kx::chatlens
