/*
 * Carries nicknames from sender rows to the messages below them, in two ways. The attaching pass
 * walks the list once, rebuilds nickname items as sender rows and holds the latest nickname with
 * the bottom of its run, so it relies on the items coming in top-down order. The back-fill first
 * turns left nickname items into rows, then hands that list to the nearest-sender pass and folds
 * both results into one against the given list.
 */
#include "chatlens/attribution/sender_labels.hpp"

#include <algorithm>

#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/sender_gaps.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/prefix_split.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// The nickname of the last sender row and the bottom of its run so far.
class PendingSender {
 public:
  // An empty nickname stands for "no open run"; the bottom means nothing then.
  bool active() const { return !sender_.empty(); }
  const Text& sender() const { return sender_; }
  int bottom() const { return bottom_; }
  void open(Text sender, int bottom) {
    sender_ = std::move(sender);
    bottom_ = bottom;
  }
  void extend_to(int bottom) { bottom_ = std::max(bottom_, bottom); }
  void clear() {
    sender_.clear();
    bottom_ = 0;
  }

 private:
  Text sender_;
  int bottom_ = 0;
};

// A message whose text begins with a nickname takes it as its sender and
// keeps the rest as its name.
std::optional<PseudoItem> with_embedded_sender(const PseudoItem& it) {
  if (!should_try_split_sender(it.name)) return std::nullopt;
  const auto [body, embedded] = split_name_sender(it.name);
  if (embedded.empty() || !looks_like_sender_label(embedded) || !is_plausible_sender_for_item(embedded, it))
    return std::nullopt;
  PseudoItem out = it;
  out.extras.set("sender", embedded);
  // With nothing left after the nickname the item keeps its old name, nickname included.
  if (!body.empty()) out.name = with_trailing_blank(body);
  return out;
}

std::optional<PseudoItem> with_pending_sender(const PseudoItem& it, const PendingSender& pending) {
  if (!pending.active() || it.side != U"left" || kind_is_any(it, {U"time", U"system", U"sender"}))
    return std::nullopt;
  // The gap is signed, so an item starting above the run's bottom passes. For a plain left text at
  // 100 %, a bottom of 200 admits tops up to 288.
  if (it.rect.y1 - pending.bottom() > sender_attach_gap(it) || !looks_like_sender_label(pending.sender()))
    return std::nullopt;
  PseudoItem out = it;
  out.extras.set("sender", pending.sender());
  return out;
}

// A left item that stands for a nickname row (the back-fill's test).
bool is_left_nickname_row(const PseudoItem& it) {
  if (it.side != U"left") return false;
  const Text name = stripped_name(it);
  if (!looks_like_sender_label(name)) return false;
  if (py::startswith(name, U"@") && !is_wechat_at_sender_name(name) && !is_enterprise_at_sender_name(name))
    return false;
  // A file name may be label-shaped too, so an extension rules the item out.
  if (k::FILE_EXT_RE.found_in(name)) return false;
  return is_sender_only_item(it) || is_wechat_at_sender_name(name);
}

}  // namespace

PseudoItem as_sender_row(const PseudoItem& it, const Text& sender) {
  PseudoItem row = it;
  row.kind = U"sender";
  row.extras = DynMap();
  row.extras.set("role", Text(U"sender_label"));
  row.extras.set("sender", sender);
  return row;
}

PassResult attach_sender_labels_pass(const Items& items) {
  PassResult out;
  PendingSender pending;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    // A right item neither takes the nickname nor ends the run; a left message after it can still
    // attach when it is near enough.
    if (it.side == U"right") {
      out.keep(i);
      continue;
    }
    const Text name = stripped_name(it);
    if (is_sender_only_item(it) || is_wechat_at_sender_name(name)) {
      const Text sender = normalize_wechat_at_sender_text(name);
      out.add(as_sender_row(it, sender));
      pending.open(sender, it.rect.y2);
      continue;
    }
    // A nickname in the item's own text goes before the one pending from a row above.
    std::optional<PseudoItem> attached = with_embedded_sender(it);
    if (!attached) attached = with_pending_sender(it, pending);
    const PseudoItem& now = attached ? *attached : it;
    // Copied before the move below, because `now` may refer to the very item that is moved from.
    const IRect rect = now.rect;
    const Text kind = now.kind;
    if (attached) {
      out.add(std::move(*attached));
    } else {
      out.keep(i);
    }
    // The next gap is measured from this message, not from the row. With the row ending at 100 and
    // a message from 110 to 150, a text at 200 has a gap of 50 and attaches, where 100 would
    // exceed 88.
    if (attached && pending.active()) {
      pending.extend_to(rect.y2);
      continue;
    }
    // An item without a sender ends the run only by distance or as a time or system line; another
    // one nearby leaves it open.
    if (pending.active() &&
        (rect.y1 - pending.bottom() > sender_attach_gap(it) || kind == U"time" || kind == U"system"))
      pending.clear();
  }
  return out;
}

PassResult backfill_sender_from_labels_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  PassResult rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (kind_is_any(it, {U"sender", U"time", U"system"}) || it.side == U"right" || !is_left_nickname_row(it)) {
      rows.keep(i);
    } else {
      rows.add(as_sender_row(it, sender_label_text(it)));
    }
  }
  // The nearest-sender pass has to see the new rows as items, so the list is written out first.
  // Its positions count `with_rows`, and then() leads them back to `items`.
  const Items with_rows = rows.to_items(items);
  return rows.then(assign_nearest_sender_pass(with_rows, boxes, origin, img_w));
}

Items attach_sender_labels(const Items& items) { return attach_sender_labels_pass(items).to_items(items); }

Items backfill_sender_from_labels(const Items& items, const Boxes& boxes, FPoint origin, int img_w) {
  return backfill_sender_from_labels_pass(items, boxes, origin, img_w).to_items(items);
}

}  // namespace kx::chatlens
