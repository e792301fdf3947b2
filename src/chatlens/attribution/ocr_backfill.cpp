/*
 * Fills or corrects the senders of left items from OCR lines. For each item `find_sender` gathers
 * what the searches give, `decide` applies it to a copy of the extras, and the item is rebuilt
 * only if something changed. Without OCR lines the pass ends at once. The scan covers the input
 * list, so senders written here do not affect the search for later items.
 */
#include "chatlens/attribution/ocr_backfill.hpp"

#include "chatlens/attribution/sender_ocr_lines.hpp"
#include "chatlens/attribution/sender_search.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/sender_lines.hpp"

namespace kx::chatlens {
namespace {

struct Found {
  Text gap, above, text;
  double media_bottom = 0.0;
};

Found find_sender(SenderScan& scan, std::size_t i) {
  const PseudoItem& it = scan.items()[i];
  Found f;
  f.gap = find_sender_in_message_gap(scan, int(i));
  f.above = find_sender_ocr_above_item(scan, it);
  f.text = f.gap.empty() ? f.above : f.gap;
  // The top strip is searched only when the gap and the line above gave nothing, so `media_bottom`
  // stays 0 for a name found there.
  if (f.text.empty() && kind_is_any(it, {U"image", U"video", U"media"})) {
    auto [nickname, bottom] = find_sender_ocr_in_media_top_strip(scan.boxes(), it, scan.origin(), scan.img_w());
    f.text = std::move(nickname);
    f.media_bottom = bottom;
  }
  return f;
}

// A nickname in the gap always wins; one right above the item fills an
// empty sender or replaces a different one it is plausible for; one in a
// media block's top strip only fills an empty sender.
void decide(const Found& f, const PseudoItem& it, DynMap& ex) {
  if (f.text.empty()) return;
  const Text cur = py::strip(ex.get_text("sender"));
  if (!f.gap.empty()) {
    ex.set("sender", f.gap);
  } else if (cur.empty()) {
    ex.set("sender", f.text);
  } else if (cur != f.text && f.text == f.above && is_plausible_sender_for_item(f.text, it)) {
    // Reached only by a name from the line above: a strip name comes with `above` empty, so the
    // two cannot be equal and the item's own sender stays.
    ex.set("sender", f.text);
  }
}

}  // namespace

PassResult backfill_sender_from_ocr_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  if (boxes.empty()) return PassResult::given_list();
  SenderScan scan(items, boxes, origin, img_w);
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (it.side != U"left" || kind_is_any(it, {U"time", U"system", U"sender"})) {
      out.keep(i);
      continue;
    }
    const Found f = find_sender(scan, i);
    DynMap ex = it.extras;
    decide(f, it, ex);
    // A positive strip bottom is reason enough to rebuild, as the rect has to be trimmed even when
    // the sender stays the same.
    if (ex == it.extras && f.media_bottom <= 0) {
      out.keep(i);
      continue;
    }
    PseudoItem rebuilt = it;
    rebuilt.extras = std::move(ex);
    if (f.media_bottom > 0) rebuilt = trim_media_rect_below_sender(rebuilt, origin, f.media_bottom);
    out.add(std::move(rebuilt));
  }
  return out;
}

Items backfill_sender_from_ocr_boxes(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  return backfill_sender_from_ocr_pass(items, boxes, origin, img_w).to_items(items);
}

}  // namespace kx::chatlens
