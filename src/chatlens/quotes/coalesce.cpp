// The parts of one quote bubble (picture block, quote lines, reply lines)
// gathered into one message.
#include <algorithm>
#include <vector>

#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/quotes/quote_group.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr int kInterloperMaxBelow = 8;
constexpr int kInterloperMaxAbove = 12;
constexpr int kShortBubbleMinGap = 12;
constexpr std::size_t kShortBubbleMaxLength = 28;
constexpr int kStandaloneMinGap = 14;

bool is_media_kind(TextView kind) { return kind == U"image" || kind == U"video" || kind == U"media"; }
bool is_row_kind(TextView kind) { return kind == U"time" || kind == U"system" || kind == U"sender"; }
// A time or system row that is not on the left also answers true here, so the gathering loop has
// to test for those kinds first.
bool is_interloper(const PseudoItem& it) { return it.kind == U"sender" || it.side != U"left"; }

// One quote bubble being gathered: its members (positions in the input) and
// the interlopers it stepped over.
struct Group {
  // Ascending, with the opening item first, so back() is where the input is consumed to.
  std::vector<std::size_t> members;
  // May run past the last member, when an item was stepped over and nothing after it joined.
  std::vector<std::size_t> stepped_over;
};

// One pass over the items in input order: a group is gathered from the current item, then either
// merged or, when nothing joined it, the item is copied through unchanged. The scanner is shared
// by the whole pass, because overlapping candidate groups ask about the same rects again.
class Coalescer {
 public:
  Coalescer(const Items& items, const cv::Mat& bgr, FPoint origin) : items_(items), scanner_(bgr), origin_(origin) {}

  Items run() {
    Items out;
    out.reserve(items_.size());
    std::size_t i = 0;
    while (i < items_.size()) {
      const std::optional<Group> group = gather_from(i);
      if (!group || group->members.size() < 2) {
        out.push_back(items_[i++]);
        continue;
      }
      out.push_back(merged(*group));
      const std::size_t last = group->members.back();
      // Interlopers between members: a sender row is part of the bubble's
      // band and goes with it; anything else (the other column, a centred
      // row) is kept, after the merged bubble.
      for (std::size_t s : group->stepped_over) {
        // Those beyond the last member are left for the main loop, which resumes right after that
        // member; emitting them here too would duplicate them. With members 3 and 5 and
        // stepped-over 4 and 6, item 4 follows the merged bubble unless it is a sender row, and
        // the loop goes on at 6.
        if (s < last && items_[s].kind != U"sender") out.push_back(items_[s]);
      }
      i = last + 1;
    }
    return out;
  }

 private:
  Items members_of(const Group& g) const {
    Items m;
    for (std::size_t k : g.members) m.push_back(items_[k]);
    return m;
  }

  std::optional<Group> gather_from(std::size_t i) {
    const PseudoItem& start = items_[i];
    const py::Text start_text = py::strip(start.name);
    if (start.side != U"left" || is_row_kind(start.kind) || name_has_embedded_wechat_sender_middle(start_text))
      return std::nullopt;
    // A group opens at a bar, or at a text that reads like a quote-block line.
    const bool start_bar = item_has_quote_vertical_bar(start, scanner_, origin_).has_value();
    // A picture's name is no evidence, so a media item opens a group only by its bar.
    if (!start_bar && (is_media_kind(start.kind) || !looks_like_quote_block_line(start_text))) return std::nullopt;
    Group g{{i}, {}};
    // True while the item just before was an interloper: two in a row end the group, but another
    // may be stepped over once a member has joined in between.
    bool stepped = false;
    for (std::size_t j = i + 1; j < items_.size(); ++j) {
      const PseudoItem& next = items_[j];
      if (next.kind == U"time" || next.kind == U"system") break;
      // A fresh copy each round, since accepts() appends the candidate to it; g itself grows only
      // after acceptance.
      Items members = members_of(g);
      if (is_interloper(next)) {
        if (!may_step_over(next, members, stepped)) break;
        stepped = true;
        g.stepped_over.push_back(j);
        continue;
      }
      stepped = false;
      if (!accepts(start, start_bar, members, next)) break;
      g.members.push_back(j);
    }
    return g;
  }

  // The interloper's top must lie within the rows the members span, with a little slack: for
  // members from 100 to 160, from 88 to 168.
  bool may_step_over(const PseudoItem& next, const Items& members, bool stepped) const {
    int top = members.front().rect.y1;
    int bottom = members.front().rect.y2;
    for (const PseudoItem& m : members) {
      top = std::min(top, m.rect.y1);
      bottom = std::max(bottom, m.rect.y2);
    }
    if (next.rect.y1 > bottom + kInterloperMaxBelow) return false;
    return next.rect.y1 >= top - kInterloperMaxAbove && !stepped && !quote_coalesce_group_complete(members);
  }

  // A short text with its own bubble fill, clear of the part above and with no sign of a quote, is
  // a message of its own.
  bool is_separate_short_bubble(const PseudoItem& next, const py::Text& text, int gap) {
    return next.kind == U"message" && gap > kShortBubbleMinGap && text.size() <= kShortBubbleMaxLength &&
           !item_has_quote_vertical_bar(next, scanner_, origin_) && !looks_like_quote_block_line(text) &&
           rect_has_bubble_body_background(scanner_.image(), to_frect(item_local_rect(next, origin_)));
  }

  static FRect to_frect(IRect r) { return {double(r.x1), double(r.y1), double(r.x2), double(r.y2)}; }

  // Leaves `next` at the end of `members` whatever the answer, so from the push on, the previous
  // part is members[size - 2].
  bool accepts(const PseudoItem& start, bool start_bar, Items& members, const PseudoItem& next) {
    // Asked before the push, as it concerns the group without the candidate.
    if (quote_coalesce_group_complete(members)) return false;
    members.push_back(next);  // the candidate group
    if (is_media_kind(next.kind) && !start_bar && !group_has_quote_vertical_bar(members, scanner_, origin_)) return false;
    const py::Text s1 = extras_sender(start);
    const py::Text s2 = extras_sender(next);
    // Only two known, differing senders separate the items; a missing one agrees with anyone.
    if (!s1.empty() && !s2.empty() && sender_plain_core(s1) != sender_plain_core(s2)) return false;
    // Measured from the last member, not from an interloper between; negative when the rects
    // overlap, which passes every gap limit below.
    const int gap = next.rect.y1 - members[members.size() - 2].rect.y2;
    const py::Text text = py::strip(next.name);
    if (is_separate_short_bubble(next, text, gap)) return false;
    if (holds_authored_quote(py::strip(start.name)) && holds_authored_quote(text)) return false;  // the next quote bubble
    if (name_has_embedded_wechat_sender_middle(text) || is_wechat_at_sender_name(text) ||
        is_wechat_at_sender_ocr_line(text))
      return false;
    if (is_file_message_name(text) || is_chat_scroll_badge_text(text)) return false;
    if (gap > kStandaloneMinGap && looks_like_standalone_bubble_text(py::strip(start.name)) &&
        looks_like_standalone_bubble_text(text))
      return false;
    if (gap > k::QUOTE_BUBBLE_MAX_GAP) return false;
    if (!same_quote_bubble_column(start, next)) return false;
    // Chat background under the last part: the next item is a bubble of its
    // own (a quote block and its reply share one bubble).
    if (background_band_between(scanner_.image(), members[members.size() - 2], next, origin_)) return false;
    const IRect u = union_item_rects(members);
    // Both limits count the candidate, already in the union and in the list.
    return u.y2 - u.y1 <= k::QUOTE_BUBBLE_MAX_HEIGHT && members.size() <= std::size_t{k::QUOTE_BUBBLE_MAX_PARTS};
  }

  PseudoItem merged(const Group& g) const {
    const Items members = members_of(g);
    PseudoItem out;
    out.rect = union_item_rects(members);
    for (const PseudoItem& m : members) out.extras.update(m.extras);
    // Runs after the extras are combined, so the topmost member with a sender decides it, whatever
    // the combining left there.
    for (const PseudoItem& m : members) {
      const py::Text sender = m.extras.get_text("sender");
      if (sender.empty()) continue;
      out.extras.set("sender", normalize_wechat_at_sender_text(sender));
      break;
    }
    std::vector<py::Text> parts;
    for (const PseudoItem& m : members) {
      py::Text text = py::strip(m.name);
      if (text.empty() && (m.kind == U"image" || m.kind == U"video")) text = U"图片";
      // Exact repeats are dropped and first appearances keep their order: "Bob: hi", "ok", "ok"
      // gives "Bob: hi ok". Two unnamed pictures likewise leave one placeholder.
      if (!text.empty() && std::find(parts.begin(), parts.end(), text) == parts.end()) parts.push_back(std::move(text));
    }
    out.name = with_trailing_blank(py::strip(py::join(U" ", parts)));
    out.class_name = U"Vodizu::ChatTextItemView";
    out.aid = py::Text(k::BUBBLE_AID);
    out.side = U"left";
    out.selected = false;
    out.kind = U"message";
    return out;
  }

  // A reference, so the caller's list must outlive this object; the one use below is a temporary
  // within a single call.
  const Items& items_;
  QuoteBarScanner scanner_;
  FPoint origin_;
};

}  // namespace

Items coalesce_quote_bar_bubble_items(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  // Without pixels neither bars nor bubble backgrounds can be checked, so nothing is merged on
  // text alone.
  if (image_bgr.empty() || items.size() < 2) return items;
  return Coalescer(items, image_bgr, origin).run();
}

}  // namespace kx::chatlens
