/*
 * Sender rows whose text is really a reply are rebuilt as received messages in one pass over a
 * top-to-bottom list. The nickname is sought backwards through the output built so far, where a
 * row converted earlier already counts as a message. A nickname therefore reaches only the first
 * reply below it, and a second one in a row gets no sender.
 */
#include "chatlens/repairs/short_reply_senders.hpp"

#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

// The reject set matters only for single ideographs that are not listed as replies, since a listed
// one passes first.
bool is_short_reply_row(const Text& name) {
  if (k::VALID_SHORT_REPLY.contains(name)) return true;
  return name.size() == 1 && is_cjk(name[0]) && !k::SENDER_SINGLE_CHAR_REJECT.contains(name);
}

// The nickname of the sender row directly above (within the bubble gap),
// or "" when a message stands between them or there is none.
Text sender_of_row_above(const Items& out, const PseudoItem& row) {
  for (auto it = out.rbegin(); it != out.rend(); ++it) {
    if (it->kind == U"message") return Text();
    // Kinds other than message and sender, such as time rows, are stepped over.
    if (it->kind != U"sender") continue;
    const double gap = row.rect.y1 - it->rect.y2;
    // The nearest sender row decides alone: if its gap is out of range, no row further up is
    // tried.
    if (gap < k::SENDER_BUBBLE_MIN_GAP || gap > k::SENDER_BUBBLE_MAX_GAP) return Text();
    const Text sender = extras_sender(*it);
    return sender.empty() ? stripped_name(*it) : sender;
  }
  return Text();
}

PseudoItem as_received_message(const PseudoItem& row, const Text& sender) {
  PseudoItem out = row;
  out.name = with_trailing_blank(row.name);
  out.class_name = U"Vodizu::ChatTextItemView";
  out.aid = Text(k::BUBBLE_AID);
  out.side = U"left";
  out.kind = U"message";
  out.extras.erase("role");
  // With no nickname found, a sender entry the row already carried must go too, or the message
  // would keep it.
  if (sender.empty()) {
    out.extras.erase("sender");
  } else {
    out.extras.set("sender", Dyn(sender));
  }
  return out;
}

}  // namespace

Items demote_short_reply_sender_rows(const Items& items) {
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    const Text name = stripped_name(it);
    if (it.kind != U"sender" || k::WECHAT_AT_MARKER_RE.found_in(name) || !is_short_reply_row(name)) {
      out.push_back(it);
      continue;
    }
    out.push_back(as_received_message(it, sender_of_row_above(out, it)));
  }
  return out;
}

}  // namespace kx::chatlens
