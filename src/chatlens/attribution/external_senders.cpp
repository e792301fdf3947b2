/*
 * Rewrites items in two chained passes. The first relabels an item whose whole stripped name is a
 * nickname and keeps the others by index. The second takes the list the first made and handles
 * names that hold the marker, either as a full nickname or as a prefix split from the message
 * body. Both share one guard that leaves right-side, time, system and media items as they are.
 */
#include "chatlens/attribution/external_senders.hpp"

#include <algorithm>

#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// A nickname row this small becomes a sender row outright.
constexpr int kMaxRowWidth = 280;
constexpr int kMaxRowHeight = 44;

// Own messages, and rows and media whose text is never a nickname row: a
// notice such as "张三@微信 加入了群聊" keeps who joined.
bool never_rewritten(const PseudoItem& it) {
  return it.side == U"right" || kind_is_any(it, {U"time", U"system", U"image", U"video", U"media"});
}

bool is_whole_wechat_nickname(const Text& name) {
  return k::EXTERNAL_WECHAT_SENDER_RE.matches(name) || k::WECHAT_AT_SENDER_RE.matches(name) ||
         is_wechat_at_sender_name(name);
}

PseudoItem as_external_row(const PseudoItem& it, const Text& sender) {
  const int w = std::max(0, it.rect.x2 - it.rect.x1), h = std::max(0, it.rect.y2 - it.rect.y1);
  PseudoItem row = it;
  row.side = U"left";
  // A rect 280 by 44 still becomes a sender; one 45 high keeps its kind and gains only the left
  // side, the role and the sender.
  if (h <= kMaxRowHeight && w <= kMaxRowWidth) row.kind = U"sender";
  row.extras.set("role", Text(U"sender_label"));
  row.extras.set("sender", sender);
  return row;
}

}  // namespace

PassResult normalize_external_sender_pass(const Items& items) {
  PassResult first;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const Text name = stripped_name(it);
    if (never_rewritten(it) || !is_whole_wechat_nickname(name)) {
      first.keep(i);
    } else {
      first.add(as_external_row(it, normalize_wechat_at_sender_text(name)));
    }
  }
  // The indices kept by the second pass count positions in the list the first pass made, so that
  // list has to go in, not `items`.
  return first.then(normalize_wechat_at_sender_rows_pass(first.to_items(items)));
}

PassResult normalize_wechat_at_sender_rows_pass(const Items& items) {
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const Text name = stripped_name(it);
    if (never_rewritten(it) || !k::WECHAT_AT_MARKER_RE.found_in(name)) {
      out.keep(i);
      continue;
    }
    // Tested before the split, so a name that is nothing but a nickname becomes a row, not a
    // message.
    if (is_wechat_at_sender_name(name)) {
      PseudoItem row = as_sender_row(it, normalize_wechat_at_sender_text(name));
      row.side = U"left";
      out.add(std::move(row));
      continue;
    }
    const auto [body, sender] = split_wechat_at_prefix(name);
    if (sender.empty()) {
      out.keep(i);
      continue;
    }
    PseudoItem message = it;
    message.extras.set("sender", sender);
    // An empty body becomes one blank, so the name is not left empty.
    message.name = body.empty() ? Text(1, U' ') : with_trailing_blank(body);
    out.add(std::move(message));
  }
  return out;
}

Items normalize_external_sender_items(const Items& items) {
  return normalize_external_sender_pass(items).to_items(items);
}

Items normalize_wechat_at_sender_rows(const Items& items) {
  return normalize_wechat_at_sender_rows_pass(items).to_items(items);
}

}  // namespace kx::chatlens
