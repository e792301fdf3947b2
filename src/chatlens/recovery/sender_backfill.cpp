/*
 * Fills the sender of left-side short replies that lack one and passes the other items through as
 * indexes into the input list. The lookups form a chain in which a later one runs only while the
 * sender is still empty, so a crop is read only for a reply that the boxes could not answer. The
 * wrapper resolves the slots against the same list they were built from.
 */
#include "chatlens/recovery/sender_backfill.hpp"

#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

bool wants_sender(const PseudoItem& it) {
  if (it.kind != U"message" || it.side != U"left") return false;
  if (!is_common_short_reply(stripped_name(it))) return false;
  // A sender of blanks alone strips to empty, so such an item is looked up again.
  return py::strip(it.extras.get_flag("sender") ? it.extras.get_text("sender") : Text()).empty();
}

}  // namespace

ItemSlots backfill_short_reply_senders_slots(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                            IPoint origin, int img_w, OcrEnginePtr ocr_engine) {
  ItemSlots out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (!wants_sender(it)) {
      out.emplace_back(i);
      continue;
    }
    const IRect local = local_rect_of(it, origin);
    Text sender = find_wechat_sender_above_rect(boxes, local, img_w);
    if (sender.empty() && ocr_engine && !image_bgr.empty())
      sender = ocr_wechat_sender_above_rect(image_bgr, local, ocr_engine, img_w);
    // Searches among the items, so it takes the rect in their own coordinates, not the local one
    // used above.
    if (sender.empty()) sender = infer_wechat_sender_from_nearby_system(items, it.rect);
    if (sender.empty()) {
      out.emplace_back(i);
      continue;
    }
    PseudoItem with = it;
    with.extras.set("sender", Dyn(sender));
    out.emplace_back(std::move(with));
  }
  return out;
}

Items backfill_short_reply_senders(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine) {
  return materialize_slots(backfill_short_reply_senders_slots(items, image_bgr, boxes, origin, img_w, ocr_engine),
                           items);
}

}  // namespace kx::chatlens
