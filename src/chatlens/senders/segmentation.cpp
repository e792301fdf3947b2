/*
 * Gives received items their sender in a fixed order: nickname-only items are promoted first,
 * boundaries are collected from that promoted list, senders are assigned by them, and the items
 * below the rows are trimmed last. The two clean-ups share one fragment test, which compares an
 * item with the rects of the sender rows. Pruning drops the whole item, while sanitizing keeps it
 * and changes only its name and its "sender" extra. Each pass builds a new list and leaves its
 * input as it was.
 */
#include "chatlens/senders/segmentation.hpp"

#include <algorithm>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/assignment.hpp"
#include "chatlens/senders/boundaries.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/pure_rows.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/flat_fill.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMaxInlineFragment = 2;
constexpr std::size_t kMinContainedSender = 6;

bool shares_a_row_line(const PseudoItem& it, const std::vector<IRect>& rects) {
  // The item's own rect may be in the list and would match itself, so an equal rect is skipped.
  return std::any_of(rects.begin(), rects.end(),
                     [&](const IRect& r) { return r != it.rect && rows_share_sender_line(it.rect, r); });
}

// Does the item's rect lie on a bubble: body-text ink on it, or a fill of its
// own (a lone thin glyph such as "1" leaves too little ink to tell, its
// rect the bubble's with its tail)?  A piece of a nickname row lies on the
// chat background.
bool lies_on_a_bubble(const cv::Mat& image, IRect local) {
  if (rect_has_bubble_body_background(image, to_frect(local))) return true;
  return shows_own_fill(image, local, chat_background(image));
}

bool fragment_with_rects(const PseudoItem& it, const std::vector<IRect>& rects, const cv::Mat& image,
                         FPoint origin) {
  if (kind_is_any(it, {U"time", U"system", U"sender", U"image", U"video"}) || it.side != U"left") return false;
  const Text name = stripped_name(it);
  if (name.empty() || k::VALID_SHORT_REPLY.contains(name)) return false;
  // Without an image this check is skipped and only text and geometry decide.
  if (!image.empty() && lies_on_a_bubble(image, item_local_rect(it, origin))) return false;
  const Text sender = extras_sender(it);
  // A piece of the item's own sender counts whatever its length or row. Failing that, the text
  // must share a row with a sender rect and have at most 2 characters.
  if (!sender.empty() && is_sender_name_ocr_fragment(name, sender)) return true;
  return shares_a_row_line(it, rects) && name.size() <= kMaxInlineFragment;
}

// The first rule that refuses the sender for this item, if any.
bool sender_is_refused(SenderText& sender, const PseudoItem& it, const Text& name) {
  if (sender.rejected() || !sender.label()) return true;
  if (!is_plausible_sender_for_item(sender, it)) return true;
  // The remaining rules compare the sender with the name, so an item without text keeps a sender
  // that got this far.
  if (name.empty()) return false;
  if (is_wechat_at_sender_name(name)) return true;
  const Text& s = sender.stripped();
  if (name != s && (k::WECHAT_AT_SENDER_RE.matches(name) || k::SENDER_LABEL_RE.matches(name))) return true;
  // A name that contains its sender refuses it only from 6 characters on: "abcdef" inside "abcdef
  // ok" is refused here, "abcde" inside "abcde ok" is not.
  return py::contains(name, s) && s.size() >= kMinContainedSender && s != name;
}

// The @-prefix split applies to received message items only: notices, own
// messages, sender rows and media keep their names and take no sender.
bool takes_prefix_split(const PseudoItem& it) {
  return it.side == U"left" && !kind_is_any(it, {U"time", U"system", U"sender", U"image", U"video"});
}

}  // namespace

Items apply_left_sender_segmentation(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                     const cv::Mat& image_bgr) {
  const Items promoted = promote_pure_sender_rows(items, image_bgr, origin);
  // Boundaries must come from the promoted list, since the assignment below applies them to that
  // same list.
  const SenderBoundaries boundaries = collect_left_sender_boundaries(promoted, boxes, origin, img_w, image_bgr);
  const Items assigned = assign_sender_by_boundaries(promoted, boundaries);
  return trim_left_items_below_sender_rows(assigned, boundaries, origin, boxes, img_w);
}

bool is_sender_row_inline_fragment(const PseudoItem& it, const Items& items, const std::vector<IRect>& sender_rects,
                                   const cv::Mat& image_bgr, FPoint origin) {
  // An empty list means the rects were not given. They are then collected anew on each call, so a
  // loop over many items does better to pass them in.
  if (sender_rects.empty() && !items.empty()) {
    return fragment_with_rects(it, collect_sender_row_rects(items), image_bgr, origin);
  }
  return fragment_with_rects(it, sender_rects, image_bgr, origin);
}

Items prune_sender_inline_fragments(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  // Taken from the full input, so a row dropped in the loop still marks its neighbours as
  // fragments.
  const std::vector<IRect> rects = collect_sender_row_rects(items);
  Items out;
  for (const auto& it : items) {
    if (looks_like_left_nickname_row_item(it, image_bgr, origin)) continue;
    if (fragment_with_rects(it, rects, image_bgr, origin)) continue;
    out.push_back(it);
  }
  return out;
}

Items sanitize_sender_fields(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  std::vector<IRect> rects;
  bool rects_ready = false;
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    DynMap extras = it.extras;
    if (it.side == U"right") extras.erase("sender");
    if (!py::strip(extras.get_text("sender")).empty()) {
      // Collected at the first item that has a sender and then reused, so a list without senders
      // never pays for it.
      if (!rects_ready) {
        rects = collect_sender_row_rects(items);
        rects_ready = true;
      }
      if (fragment_with_rects(it, rects, image_bgr, origin)) extras.erase("sender");
    }
    // Read after the two erasures above, so a sender already cleared does not go through the
    // refusal rules.
    SenderText sender(extras.get_text("sender"));
    Text name = stripped_name(it);
    if (!sender.stripped().empty() && sender_is_refused(sender, it, name)) extras.erase("sender");
    if (!name.empty() && takes_prefix_split(it) && k::WECHAT_AT_MARKER_RE.found_in(name)) {
      auto [body, prefix_sender] = split_wechat_at_prefix(name);
      // With no body left, the whole name is a nickname: the item keeps its name and loses its
      // sender. With a body, the body becomes the name and the prefix replaces whatever sender
      // stood there, even one refused just above.
      if (!prefix_sender.empty() && (body.empty() || body == U" ")) {
        extras.erase("sender");
      } else if (!prefix_sender.empty() && !body.empty() && py::strip(body) != name) {
        name = with_trailing_blank(body);
        extras.set("sender", Dyn(prefix_sender));
      }
    }
    // An unchanged item is copied as it is, so its name is not rewritten with a trailing blank.
    if (extras == it.extras && name == stripped_name(it)) {
      out.push_back(it);
      continue;
    }
    PseudoItem rebuilt = it;
    rebuilt.name = with_trailing_blank(name);
    rebuilt.extras = std::move(extras);
    out.push_back(std::move(rebuilt));
  }
  return out;
}

}  // namespace kx::chatlens
