// One-line text bubbles that the picture detection took for pictures.
#include <algorithm>

#include "chatlens/items/item_kinds.hpp"
#include "chatlens/merge/false_tails.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/merge/tail_reading.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

// Share of its pixels, at most, that a panorama shows of the background or
// a bubble's fill (a text bubble's line leaves most of its own pixels on
// its fill).
constexpr double kMaxStripFillShare = 0.5;

// A picture of print keeps its lines, however like a line of text its shape.
bool is_text_line_picture(const PseudoItem& it) {
  if (it.kind != U"image" || (it.side != U"left" && it.side != U"right") || is_printed_picture(it)) return false;
  return is_text_line_bubble_shape(std::max(1, it.rect.x2 - it.rect.x1), std::max(1, it.rect.y2 - it.rect.y1));
}

// Within an analysis, does a low wide block that reads as nothing show
// little of the chat's fills: a panorama, no text bubble (a bubble shows
// its fill round its line)?
bool is_unread_picture_strip(const cv::Mat& image_bgr, IRect local) {
  const PageLook& look = page_look();
  if (!look.measured || image_bgr.empty()) return false;
  const cv::Rect r(local.x1, local.y1, local.x2 - local.x1, local.y2 - local.y1);
  return fill_share(image_bgr, r, look) < kMaxStripFillShare;
}

PseudoItem as_text_message(const PseudoItem& it, const py::Text& text) {
  PseudoItem out = it;
  out.name = with_trailing_blank(text);
  out.class_name = U"Vodizu::ChatTextItemView";
  if (out.aid.empty()) out.aid = py::Text(k::BUBBLE_AID);
  out.kind = U"message";
  if (!out.extras.get_flag("detector")) out.extras.set("detector", py::Text(U"demote_text_line_image"));
  return out;
}

}  // namespace

Items demote_text_line_fake_images(const Items& items, const Boxes& boxes, FPoint origin, const cv::Mat& image_bgr,
                                   const OcrEnginePtr& ocr_engine) {
  if (items.empty()) return items;
  const Items tails_merged = merge_false_image_text_tails(items, boxes, origin, image_bgr, ocr_engine);
  Items out;
  out.reserve(tails_merged.size());
  for (const PseudoItem& it : tails_merged) {
    // A picture scrolled partly out of view is cut to a strip of any shape.
    if (!is_text_line_picture(it) || is_picture_cut_by_view_edge(image_bgr, item_local_rect(it, origin))) {
      out.push_back(it);
      continue;
    }
    const TailReading reading =
        read_tail_text(boxes, item_local_rect(it, origin), LineSource::kCoreThenPadded, image_bgr, ocr_engine);
    if (!reading.read) {
      out.push_back(it);
      continue;
    }
    const py::Text text = fix_message_body_ocr(reading.text);
    if (text.empty() && is_unread_picture_strip(image_bgr, item_local_rect(it, origin))) {
      out.push_back(it);
      continue;
    }
    if (text.empty() || text == U"图片" || text == U"[图片]") continue;
    if (!out.empty()) {
      PseudoItem as_tail = it;
      as_tail.name = U"图片";
      if (looks_like_false_image_text_tail(out.back(), as_tail)) {
        const py::Text merged = fix_message_body_ocr(join_wrapped_message_names(py::strip(out.back().name), text));
        out.back() = text_with_tail(out.back(), it, with_trailing_blank(merged));
        continue;
      }
    }
    out.push_back(as_text_message(it, text));
  }
  return out;
}

}  // namespace kx::chatlens
