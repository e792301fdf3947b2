#include "chatlens/merge/bubble_merge.hpp"

#include <algorithm>
#include <array>

#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/geometry/pair_merge.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/quotes/quote_group.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr int kDuplicateMaxGap = 14;
constexpr int kPlainMaxGap = 26;
constexpr int kWrappedMaxGap = 38;
constexpr int kMaxOverlap = 6;
constexpr std::size_t kLongUpperForShortReply = 10;
constexpr std::size_t kShortLower = 16;
constexpr std::size_t kLongUpper = 25;
constexpr int kShortLowerMinGap = 8;
constexpr std::size_t kShortLowerUnderBar = 18;
constexpr int kMentionMinGap = 4;
constexpr std::size_t kRepeatedReplyMaxLength = 6;
constexpr std::size_t kStandaloneMinLength = 31;
constexpr int kStandaloneMinGap = 16;
constexpr std::size_t kMentionUpperMaxLength = 16;
constexpr int kBothMentionsMinGap = 8;
constexpr int kUpperBarMaxGap = 32;
constexpr int kGroupBarMaxGap = 28;
constexpr int kQuoteLineMaxGap = 32;
constexpr int kNoQuoteMaxGap = 20;
constexpr int kOverlapMaxGap = 22;
constexpr int kLeftColumnMaxGap = 18;
constexpr double kLeftColumnSlack = 48.0;
constexpr int kClauseTailMaxGap = 35;
constexpr std::size_t kClauseTailMaxLength = 4;

const std::array<py::TextView, 5> kClauseEndings = {U"时候", U"，", U",", U"：", U":"};

enum class Verdict { kMerge, kApart, kUndecided };

// Everything the rules read of the pair, computed once.
struct Pair {
  const PseudoItem& prev;
  const PseudoItem& cur;
  int gap;
  py::Text upper;
  py::Text lower;
  bool upper_bar;
  bool continuation;
  int max_gap;
  int span;
  py::Text upper_sender;
  py::Text lower_sender;
  bool upper_quote_line;
  bool lower_quote_line;
  bool upper_holds_reply = false;  // the upper has a line below its quote block
  bool lower_holds_reply = false;  // and so has the lower
};

// A bar in the item, its quote block ending a reply line above the item's bottom.
bool holds_reply_under_quote_block(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin) {
  if (!scanner.has_image()) return false;
  const std::optional<QuoteBarInfo> bar = item_has_quote_vertical_bar(it, scanner, origin);
  return bar && quote_block_ends_above_bottom(scanner.image(), item_local_rect(it, origin), *bar);
}

bool is_at_sender(const py::Text& s) { return is_wechat_at_sender_name(s) || is_wechat_at_sender_ocr_line(s); }

bool different_cores(const py::Text& a, const py::Text& b) { return sender_plain_core(a) != sender_plain_core(b); }

bool ends_with_clause(const py::Text& s) {
  return std::any_of(kClauseEndings.begin(), kClauseEndings.end(), [&](py::TextView e) { return py::endswith(s, e); });
}

Verdict geometry_and_short_texts(const Pair& p, QuoteBarScanner& scanner, FPoint origin) {
  if (p.gap > p.max_gap || p.gap < -kMaxOverlap) return Verdict::kApart;
  if (p.span > k::QUOTE_BUBBLE_MAX_HEIGHT) return Verdict::kApart;
  if (is_common_short_reply(p.lower) && (p.upper.size() > kLongUpperForShortReply || p.upper_bar)) return Verdict::kApart;
  if (p.lower.size() <= kShortLower && p.upper.size() >= kLongUpper && p.gap > kShortLowerMinGap &&
      !p.lower_quote_line && !p.upper_bar)
    return Verdict::kApart;
  if (p.upper_bar && p.lower.size() <= kShortLowerUnderBar && !p.lower_quote_line) {
    QuoteNameReader lower(p.lower);
    if (!message_name_has_quote_block(lower, scanner, item_local_rect(p.cur, origin))) return Verdict::kApart;
  }
  return Verdict::kUndecided;
}

Verdict nicknames_and_senders(const Pair& p) {
  if (name_has_embedded_wechat_sender_middle(p.upper) || name_has_embedded_wechat_sender_middle(p.lower))
    return Verdict::kApart;
  if (is_wechat_at_sender_name(p.lower) && !is_wechat_at_sender_name(p.upper)) return Verdict::kApart;
  if (looks_like_standalone_at_message(p.upper)) return Verdict::kApart;
  if (p.gap > kMentionMinGap && looks_like_standalone_at_message(p.lower)) return Verdict::kApart;
  const bool has_upper = !p.upper_sender.empty();
  const bool has_lower = !p.lower_sender.empty();
  if (has_upper && has_lower && different_cores(p.upper_sender, p.lower_sender)) return Verdict::kApart;
  if (has_lower && is_at_sender(p.lower_sender) && (!has_upper || different_cores(p.upper_sender, p.lower_sender)))
    return Verdict::kApart;
  if (has_upper && is_at_sender(p.upper_sender) && (!has_lower || different_cores(p.upper_sender, p.lower_sender)))
    return Verdict::kApart;
  return Verdict::kUndecided;
}

bool is_mention_message(const py::Text& s) {
  return py::startswith(s, U"@") && !py::contains(s, U"微信") && looks_like_standalone_at_message(s);
}

Verdict texts_that_stand_alone(const Pair& p) {
  const py::Text& u = p.upper;
  const py::Text& l = p.lower;
  if (is_chat_scroll_badge_text(u) || is_chat_scroll_badge_text(l)) return Verdict::kApart;
  if (is_common_short_reply(u) || is_common_short_reply(l)) {
    const bool read_twice = u.size() <= kRepeatedReplyMaxLength && l.size() <= kRepeatedReplyMaxLength && u == l;
    if (!read_twice) return Verdict::kApart;
  }
  if (is_file_message_name(u) || is_file_message_name(l)) return Verdict::kApart;
  if (u.size() >= kStandaloneMinLength && l.size() >= kStandaloneMinLength && p.gap > kStandaloneMinGap &&
      looks_like_standalone_bubble_text(u) && looks_like_standalone_bubble_text(l))
    return Verdict::kApart;
  if ((looks_like_sender_label(l) || is_wechat_at_sender_name(l) || is_enterprise_at_sender_name(l)) &&
      !is_body_at_mention(l))
    return Verdict::kApart;
  if (looks_like_sender_label(u) && !py::startswith(u, U"@")) return Verdict::kApart;
  if (is_mention_message(l) && (u.size() > kMentionUpperMaxLength || py::contains(u, U"？") || py::contains(u, U"?") ||
                                py::contains(u, U"引用") || (py::startswith(u, U"@") && looks_like_standalone_at_message(u))))
    return Verdict::kApart;
  const bool both_mentions = py::startswith(u, U"@") && py::startswith(l, U"@") && !py::contains(u, U"微信") &&
                             !py::contains(l, U"微信");
  if (both_mentions && p.gap > kBothMentionsMinGap) return Verdict::kApart;
  return Verdict::kUndecided;
}

Verdict quote_and_layout(const Pair& p, int img_w, QuoteBarScanner& scanner, FPoint origin) {
  if (scanner.has_image()) {
    if (p.gap <= kUpperBarMaxGap && p.upper_bar) return Verdict::kMerge;
    if (p.gap <= kGroupBarMaxGap && group_has_quote_vertical_bar(Items{p.prev, p.cur}, scanner, origin))
      return Verdict::kMerge;
  }
  const bool quote_line = p.upper_quote_line || p.lower_quote_line;
  if (quote_line && p.gap <= kQuoteLineMaxGap && same_quote_bubble_column(p.prev, p.cur)) return Verdict::kMerge;
  if (p.gap > kNoQuoteMaxGap && !quote_line) return Verdict::kApart;
  if (quote_line) return Verdict::kMerge;
  if (p.gap <= kOverlapMaxGap && bubble_line_x_overlap(p.prev, p.cur)) return Verdict::kMerge;
  const double left_edge = std::min(p.prev.rect.x1, p.cur.rect.x1) - py::trunc_int(origin.x);
  if (p.gap <= kLeftColumnMaxGap && left_edge <= chat_left_edge_max(img_w) + kLeftColumnSlack) return Verdict::kMerge;
  const bool same_sender = !p.upper_sender.empty() && !p.lower_sender.empty() &&
                           !different_cores(p.upper_sender, p.lower_sender);
  if (p.gap <= kClauseTailMaxGap && same_sender && p.lower.size() <= kClauseTailMaxLength &&
      !is_common_short_reply(p.lower) && ends_with_clause(p.upper))
    return Verdict::kMerge;
  return Verdict::kApart;
}

// The message fill (received or own) of the bubble under an item, or
// kNone: no bubble, or a fill of none of the message bubbles (a quote
// block's grey panel).
Fill message_fill_under(const cv::Mat& bgr, const PseudoItem& it, FPoint origin) {
  const std::optional<TextBubble> bubble = bubble_under_item(bgr, it, origin);
  if (!bubble) return Fill::kNone;
  const Fill f = fill_of(bubble->fill, look_for(bgr));
  return f == Fill::kReceived || f == Fill::kOwn ? f : Fill::kNone;
}

// Do both texts lie on bubbles of one message fill?  Parted by the
// background, they are two messages however the lower's text reads (a
// "名称：值" line on a bubble of its own opens no quote block).
bool on_bubbles_of_one_fill(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin) {
  const Fill f = message_fill_under(bgr, lower, origin);
  return f != Fill::kNone && f == message_fill_under(bgr, upper, origin);
}

// Does chat background part the two texts?  Then they are two messages,
// however well the lower continues the upper.  Plain texts part at once.
// With a quote block about, a quote block sits inside its reply's bubble,
// so a message on a bubble fill under the band is the next one when the
// quote bubble above is whole (its reply under the quote block) or the
// lower is no open quote block; only a quote block below, opening with its
// author line and with no bar of its own (a bar opens a quote bubble), may
// stand apart from its reply; an @-mention under the band opens a message.
// Two bubbles of one message fill whose band no fill frames are two
// messages even where the upper seems to hold a bar (a glyph's stroke
// down a short first line reads as one).  A lower quote block whose panel
// is drawn in the background's grey lies in a bubble all the same where
// the bubble frames it.
bool in_two_bubbles(const Pair& p, QuoteBarScanner& scanner, FPoint origin) {
  if (!background_band_between(scanner.image(), p.prev, p.cur, origin)) return false;
  if (!p.upper_bar && !p.upper_quote_line && !p.lower_quote_line) return true;
  if (!item_lies_on_a_fill(scanner.image(), p.cur, origin) &&
      !rect_within_one_message_bubble(scanner.image(), item_local_rect(p.cur, origin)))
    return false;
  if (on_bubbles_of_one_fill(scanner.image(), p.prev, p.cur, origin) &&
      (!p.upper_bar || band_parts_two_bubbles(scanner.image(), p.prev, p.cur, origin)))
    return true;
  const bool upper_open_quote = !p.upper_holds_reply && (p.upper_bar || p.upper_quote_line);
  const bool lower_open_quote = p.lower_quote_line && !p.lower_holds_reply;
  if (!upper_open_quote && !lower_open_quote) return true;
  if (!p.lower_quote_line || py::startswith(p.lower, U"@")) return true;
  return item_has_quote_vertical_bar(p.cur, scanner, origin) || bar_left_of_item_lines(p.cur, scanner, origin);
}

}  // namespace

bool should_merge_bubble_message_lines(const PseudoItem& prev, const PseudoItem& cur, int img_w,
                                       QuoteBarScanner& scanner, FPoint origin) {
  if (prev.kind != U"message" || cur.kind != U"message") return false;
  if (prev.extras.get_flag("split_from_merged") || cur.extras.get_flag("split_from_merged")) return false;
  if (prev.side != cur.side || prev.side != U"left") return false;
  if (nickname_row_noted(prev.name) || nickname_row_noted(cur.name)) return false;  // the pixels drew a nickname row

  Pair p{prev, cur, cur.rect.y1 - prev.rect.y2, py::strip(prev.name), py::strip(cur.name), false, false, 0, 0,
         extras_sender(prev), extras_sender(cur), false, false};
  p.upper_bar = scanner.has_image() && item_has_quote_vertical_bar(prev, scanner, origin).has_value();
  p.upper_holds_reply = p.upper_bar && holds_reply_under_quote_block(prev, scanner, origin);
  p.lower_holds_reply = holds_reply_under_quote_block(cur, scanner, origin);
  const bool overlap = bubble_line_x_overlap(prev, cur);
  p.continuation = looks_like_wrapped_line_continuation(p.upper, p.lower) && overlap;
  p.max_gap = p.upper_bar ? k::QUOTE_BUBBLE_MAX_GAP : kPlainMaxGap;
  if (p.continuation) p.max_gap = std::max(p.max_gap, kWrappedMaxGap);
  p.span = std::max(prev.rect.y2, cur.rect.y2) - std::min(prev.rect.y1, cur.rect.y1);

  p.upper_quote_line = looks_like_quote_block_line(p.upper);
  p.lower_quote_line = looks_like_quote_block_line(p.lower);
  // "我: 样品已经寄出了 可以" over "我: 明天上午十点到 收到": two quote bubbles.
  if (in_two_bubbles(p, scanner, origin) || (holds_authored_quote(p.upper) && holds_authored_quote(p.lower)))
    return false;

  if (p.gap <= kDuplicateMaxGap && names_are_fuzzy_ocr_dup(p.upper, p.lower) && overlap) return true;
  if (p.gap <= p.max_gap && p.continuation) return true;
  Verdict v = geometry_and_short_texts(p, scanner, origin);
  if (v == Verdict::kUndecided) v = nicknames_and_senders(p);
  if (v == Verdict::kUndecided) v = texts_that_stand_alone(p);
  if (v == Verdict::kUndecided) v = quote_and_layout(p, img_w, scanner, origin);
  return v == Verdict::kMerge;
}

bool should_merge_bubble_message_lines(const PseudoItem& prev, const PseudoItem& cur, int img_w,
                                       const cv::Mat& image_bgr, FPoint origin) {
  QuoteBarScanner scanner(image_bgr);
  return should_merge_bubble_message_lines(prev, cur, img_w, scanner, origin);
}

Items merge_adjacent_bubble_message_items(const Items& items, int img_w, FPoint origin, const cv::Mat& image_bgr) {
  if (items.size() < 2) return items;
  Items sorted = items;
  sort_items_top_left(sorted);
  QuoteBarScanner scanner(image_bgr);
  Items out{sorted.front()};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (should_merge_bubble_message_lines(out.back(), sorted[i], img_w, scanner, origin)) {
      out.back() = merge_message_pair_with_pixels(out.back(), sorted[i], image_bgr, origin);
    } else {
      out.push_back(sorted[i]);
    }
  }
  return out;
}

}  // namespace kx::chatlens
