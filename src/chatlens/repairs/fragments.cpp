/*
 * Both passes fold the list from top to bottom: an item is tested against the last one already
 * written out, so a run of pieces grows one message and the next piece is compared with the grown
 * name and rect. The continuation pass sorts first and takes short tails and wrapped lines. The
 * ideograph pass keeps the order it is given and therefore needs top-to-bottom input. In either
 * pass a background band between the two items vetoes the join, and the overloads without a
 * screenshot run the same code on an empty image.
 */
#include "chatlens/repairs/fragments.hpp"

#include <algorithm>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

// These limits are plain screenshot pixels, while the ideograph limit below is converted through
// page_look().px().
constexpr int kMaxContinuationGap = 40;
constexpr int kMaxContinuationOverlap = 8;
constexpr int kMaxWrappedLineGap = 35;
constexpr std::size_t kMaxShortTailLength = 8;
constexpr double kMaxOrphanGapAt100 = 24.0;  // px at 100 % from the message above to a wrapped ideograph

// An item without a sender conflicts with nobody, and names are compared by their plain core, so
// two spellings with the same core can still join.
bool senders_differ(const PseudoItem& a, const PseudoItem& b) {
  const Text sa = extras_sender(a), sb = extras_sender(b);
  return !sa.empty() && !sb.empty() && sender_plain_core(sa) != sender_plain_core(sb);
}

// A short rest of a sentence that stopped at a comma, a colon or 时候.
bool is_short_tail(const Text& prev_name, const Text& cur_name) {
  return cur_name.size() <= kMaxShortTailLength && !is_common_short_reply(cur_name) && ends_mid_sentence(prev_name);
}

// The limit of 35 is tighter than the 40 in continues(): at a gap of 38 only the short-tail rule
// can still join the pair.
bool is_wrapped_line(const PseudoItem& prev, const PseudoItem& cur, int gap) {
  return gap <= kMaxWrappedLineGap && looks_like_wrapped_line_continuation(stripped_name(prev), stripped_name(cur)) &&
         bubble_line_x_overlap(prev, cur);
}

bool continues(const PseudoItem& prev, const PseudoItem& cur) {
  if (!is_left_message(prev) || !is_left_message(cur) || senders_differ(prev, cur)) return false;
  const int gap = cur.rect.y1 - prev.rect.y2;
  // The gap is negative where the rects overlap; an overlap of 8 pixels is still accepted, one of
  // 9 is not.
  if (gap > kMaxContinuationGap || gap < -kMaxContinuationOverlap) return false;
  return is_short_tail(stripped_name(prev), stripped_name(cur)) || is_wrapped_line(prev, cur, gap);
}

PseudoItem joined_continuation(const PseudoItem& prev, const PseudoItem& cur) {
  PseudoItem out = prev;
  out.name = with_trailing_blank(fix_message_body_ocr(join_wrapped_message_names(stripped_name(prev), stripped_name(cur))));
  out.rect = stacked_union(prev.rect, cur.rect);
  // Extras are taken whole from one of the two items, never merged key by key; the lower item's
  // count only when the upper has none.
  out.extras = prev.extras.empty() ? cur.extras : prev.extras;
  return out;
}

bool is_orphan_ideograph(const PseudoItem& prev, const PseudoItem& cur, const cv::Mat& image, FPoint origin) {
  const Text text = stripped_name(cur);
  if (cur.kind != U"message" || text.size() != 1 || !is_cjk(text[0])) return false;
  if (prev.kind != U"message" || prev.side != cur.side || cur.side != U"left") return false;
  if (nickname_row_noted(stripped_name(prev))) return false;  // the pixels drew a nickname row above it
  // A voice bubble (25") is a message of its own: the character below it is a reply.
  if (is_whole_voice_bubble(prev, image, origin)) return false;
  // There is no lower bound, so a character whose rect overlaps the message above also passes.
  return cur.rect.y1 - prev.rect.y2 < page_look().px(kMaxOrphanGapAt100);
}

PseudoItem with_orphan_appended(const PseudoItem& prev, const PseudoItem& cur) {
  PseudoItem out = prev;
  out.name = with_trailing_blank(py::rstrip(prev.name) + stripped_name(cur));
  // The larger bottom is kept because the character's box may end above the message's: bottoms of
  // 200 and 196 give 200.
  out.rect = {prev.rect.x1, prev.rect.y1, std::max(prev.rect.x2, cur.rect.x2), std::max(prev.rect.y2, cur.rect.y2)};
  return out;
}

}  // namespace

Items merge_message_continuation_fragments(const Items& items) {
  return merge_message_continuation_fragments(items, cv::Mat(), FPoint{});
}

Items merge_message_continuation_fragments(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  if (items.size() < 2) return items;
  Items sorted = items;
  // The fold compares neighbours only, so without this sort a piece could be tested against
  // something other than the message above it.
  sort_items_top_left(sorted);
  Items out{sorted.front()};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const PseudoItem& cur = sorted[i];
    if (continues(out.back(), cur) && !background_band_between(image_bgr, out.back(), cur, origin)) {
      out.back() = joined_continuation(out.back(), cur);
    } else {
      out.push_back(cur);
    }
  }
  return out;
}

Items merge_orphan_single_char_messages(const Items& items) {
  return merge_orphan_single_char_messages(items, cv::Mat(), FPoint{});
}

Items merge_orphan_single_char_messages(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  if (items.empty()) return items;
  Items out{items.front()};
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (is_orphan_ideograph(out.back(), items[i], image_bgr, origin) &&
        !background_band_between(image_bgr, out.back(), items[i], origin)) {
      // The bottom may move down here, so the gap of a second lone character is measured from the
      // first one joined.
      out.back() = with_orphan_appended(out.back(), items[i]);
    } else {
      out.push_back(items[i]);
    }
  }
  return out;
}

}  // namespace kx::chatlens
