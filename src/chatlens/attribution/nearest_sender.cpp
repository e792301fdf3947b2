/*
 * Walks the items in order and gives each received message a sender. One `Assigner` serves the
 * whole list: for each item it splits off a glued nickname, runs up to four searches through a
 * shared scan, lets `decide` choose between their results and the item's own sender, then
 * normalises what was written. Items that are not left messages are kept by index. Decisions read
 * the input list, so a sender assigned to one item does not influence the next.
 */
#include "chatlens/attribution/nearest_sender.hpp"

#include <optional>

#include "chatlens/attribution/sender_ocr_lines.hpp"
#include "chatlens/attribution/sender_search.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/prefix_split.hpp"

namespace kx::chatlens {
namespace {

constexpr double kShortReplyRowGap = 36;  // px at 100 %: a sender row this close above a short reply names it

bool passes_through(const PseudoItem& it, FPoint origin, int img_w) {
  if (it.side != U"left" || kind_is_any(it, {U"time", U"system", U"sender"})) return true;
  // Media skip the column test, and with an unknown width so does everything else on the left.
  if (img_w <= 0 || kind_is_any(it, {U"image", U"video", U"media"})) return false;
  const FRect local = rect_to_local(it.rect, origin);
  return !is_at_left_message_column(local.x1, local.x2, img_w);
}

// The message text begins with the sender it carries.
bool sender_is_embedded(const Text& name, const Text& cur) {
  if (cur.empty()) return false;
  // With the sender "张三", the text "张三 你好" matches but "张三你好" does not, as the blank marks where
  // the name ends. A name in the WeChat form needs no blank.
  if (py::startswith(name, cur + U" ") || py::startswith(name, cur + U"\u3000")) return true;
  return is_wechat_at_sender_name(cur) && py::startswith(name, cur);
}

// The nearest row is a fuller reading of the same "@ 微信" nickname.
bool is_fuller_wechat_reading(const Text& nearest, const Text& cur) {
  if (!is_wechat_at_sender_name(nearest) || !is_wechat_at_sender_name(cur)) return false;
  const Text core_nearest = sender_plain_core(nearest), core_cur = sender_plain_core(cur);
  // A core "张三" is fuller than "张"; equal cores, or one that begins differently, do not count.
  return core_nearest.size() > core_cur.size() && py::startswith(core_nearest, core_cur);
}

struct Candidates {
  Text gap, ocr, top, nearest;
};

class Assigner {
 public:
  Assigner(const Items& items, const Boxes& boxes, FPoint origin, int img_w)
      : items_(items), scan_(items, boxes, origin, img_w) {}

  PseudoItem assign(std::size_t idx) {
    // Taken before the split, so `decide` compares the sender with the text as it was read,
    // nickname included.
    const Text name = stripped_name(items_[idx]);
    PseudoItem it = try_split_embedded_sender(items_[idx]);
    DynMap extras = it.extras;
    const Text cur = py::strip(extras.get_text("sender"));
    const Candidates c = candidates(idx, it);
    if (const auto s = decide(idx, it, name, cur, c, extras.get_text("detector") == U"orphan_short_bubble"))
      extras.set("sender", *s);
    // Runs even when `decide` chose nothing, so a sender the item already carried is normalised
    // and checked too.
    final_check(idx, extras);
    it.extras = std::move(extras);
    return it;
  }

 private:
  Candidates candidates(std::size_t idx, const PseudoItem& it) {
    const bool has_boxes = !scan_.boxes().empty();
    Candidates c;
    c.gap = find_sender_in_message_gap(scan_, int(idx));
    // Without OCR lines both strip searches are left out; their empty results make `decide` fall
    // through to the gap and the nearest row.
    if (has_boxes) c.ocr = find_sender_ocr_above_item(scan_, it);
    if (has_boxes) c.top = find_sender_in_item_top_strip(scan_, it);
    c.nearest = nearest_sender_above_in_items(scan_, int(idx));
    return c;
  }

  // The sender to write, or nullopt to leave the item's own.
  std::optional<Text> decide(std::size_t idx, const PseudoItem& it, const Text& name, const Text& cur,
                             const Candidates& c, bool is_orphan) {
    if (sender_is_embedded(name, cur)) return cur;
    // These three replace a sender the item already has, with no test of whether that one was
    // plausible.
    if (!c.top.empty()) return c.top;
    if (!c.ocr.empty()) return c.ocr;
    if (!c.gap.empty()) return c.gap;
    // A short reply without a sender never takes the nearest row, which may be far above: it needs
    // a row close by or a name inferred from a system item, and otherwise stays without one.
    if (is_common_short_reply(name) && cur.empty()) return short_reply_sender(idx, it);
    if (c.nearest.empty()) return std::nullopt;
    // Only a short reply that already has a sender gets here, and it keeps that sender unless a
    // row stands directly above.
    if (is_orphan && is_common_short_reply(name) && row_directly_above(idx).empty()) return std::nullopt;
    if (cur.empty() || !is_plausible_sender_for_item(cur, it)) return c.nearest;
    // A nickname in the WeChat form is not given up for a nearest row that lacks it.
    if (is_wechat_at_sender_name(cur) && !is_wechat_at_sender_name(c.nearest)) return std::nullopt;
    if (is_fuller_wechat_reading(c.nearest, cur)) return c.nearest;
    return std::nullopt;
  }

  std::optional<Text> short_reply_sender(std::size_t idx, const PseudoItem& it) {
    Text row = row_directly_above(idx);
    if (!row.empty()) return row;
    Text inferred = infer_wechat_sender_from_nearby_system(items_, it.rect);
    if (!inferred.empty()) return inferred;
    return std::nullopt;
  }

  Text row_directly_above(std::size_t idx) {
    return sender_row_directly_above_item(scan_, int(idx), int(page_look().px(kShortReplyRowGap)));
  }

  // The written sender normalised; dropped when it is the last character
  // of the text message above.
  void final_check(std::size_t idx, DynMap& extras) {
    const Dyn* value = extras.find("sender");
    // A missing, empty or non-string value is left untouched.
    if (!value || !value->is_str() || value->as_str().empty()) return;
    const Text s = normalize_wechat_at_sender_text(value->as_str());
    extras.set("sender", s);
    // Tested on the normalised name, so the order of these steps matters.
    if (is_message_tail_char_as_sender(s, int(idx), items_)) extras.erase("sender");
  }

  const Items& items_;
  SenderScan scan_;
};

}  // namespace

PassResult assign_nearest_sender_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  Assigner assigner(items, boxes, origin, img_w);
  PassResult out;
  for (std::size_t idx = 0; idx < items.size(); ++idx) {
    if (passes_through(items[idx], origin, img_w)) {
      out.keep(idx);
    } else {
      out.add(assigner.assign(idx));
    }
  }
  return out;
}

Items assign_nearest_sender_to_left_items(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  return assign_nearest_sender_pass(items, boxes, origin, img_w).to_items(items);
}

}  // namespace kx::chatlens
