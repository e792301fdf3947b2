#include "chatlens/bubbles/short_reply_cleanup.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "chatlens/bubbles/system_items.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMinContaminatedLength = 10;
constexpr long kMinReplyIndex = 8;        // a reply this far in follows a sentence of its own
constexpr std::size_t kMinNoticeTailLength = 8;
constexpr double kSplitShare = 0.62;      // the reply's part of the item's height starts here
constexpr int kBeforeBottomGap = 2;
constexpr int kMinReplyWidth = 56;
constexpr int kNoticeAbove = 8, kNoticeBelow = 18;
constexpr double kDuplicateDy = 40.0;
constexpr TextView kQuoteMarker = U"引用";
constexpr TextView kInvitation = U"邀请";
constexpr TextView kSplitDetector = U"split_short_reply";
// What may stand right before or after a reply that is a word of its own.
constexpr TextView kReplyDelimiters = U"，,。.！!？?；;：:、~～…";

bool is_delimiter(char32_t c) { return py::is_space(c) || kReplyDelimiters.find(c) != TextView::npos; }

// The reply at [start, end) of text is a word of its own.
bool stands_on_boundary(const Text& text, std::size_t start, std::size_t end) {
  const bool before_ok = start == 0 || is_delimiter(text[start - 1]);
  const bool after_ok = end >= text.size() || is_delimiter(text[end]);
  return before_ok && after_ok;
}

// "引用 王芳 的消息 : 这批货今天能发吗": a whole quote with its author and
// quoted text, what a quote reply's Name carries after the reply.
bool is_whole_quote_tail(const Text& rest) {
  static const py::Regex whole_quote(UR"re(引用\s*\S.*?\s*的消息\s*[:：]\s*\S.*)re", py::RE_DOTALL);
  return whole_quote.fullmatch(rest).has_value();
}

// "好的 引用…": the reply that a quote marker follows, unless the rest is
// that reply's own quote.
std::optional<Text> quote_prefix_reply(const Text& text) {
  for (const Text& reply : common_short_replies_longest_first()) {
    if (!py::startswith(text, reply)) continue;
    const Text rest = py::strip(TextView(text).substr(reply.size()));
    if (py::startswith(rest, kQuoteMarker) && !is_whole_quote_tail(rest)) return reply;
  }
  return std::nullopt;
}

struct Split {
  Text before, reply, after;
};

// What follows the reply is a notice line longer than 8 characters, or an
// invitation: the reply is a message of its own glued to a notice.
bool is_notice_tail(const Text& after) {
  return (after.size() > kMinNoticeTailLength && is_system_text(after)) || py::contains(after, kInvitation);
}

std::optional<Split> find_split(const Text& text) {
  for (const Text& reply : common_short_replies_longest_first()) {
    const long idx = py::find(text, reply);
    if (idx < kMinReplyIndex) continue;
    const auto start = static_cast<std::size_t>(idx), end = start + reply.size();
    Split s{py::strip(TextView(text).substr(0, start)), reply, py::strip(TextView(text).substr(end))};
    if (s.before.empty() || s.after.empty()) continue;
    if (!stands_on_boundary(text, start, end) || !is_notice_tail(s.after)) continue;
    return s;
  }
  return std::nullopt;
}

void append_split_items(ItemSlots& out, const PseudoItem& it, const Split& s) {
  const IRect r = it.rect;
  const int split_y = r.y1 + static_cast<int>((r.y2 - r.y1) * kSplitShare);
  PseudoItem before = it;
  before.name = s.before + U" ";
  before.rect = {r.x1, r.y1, r.x2, split_y - kBeforeBottomGap};
  PseudoItem reply = it;
  reply.name = s.reply + U" ";
  if (reply.aid.empty()) reply.aid = Text(k::BUBBLE_AID);
  if (reply.side.empty()) reply.side = U"left";
  reply.rect = {r.x1, split_y, std::min(r.x1 + std::max((r.x2 - r.x1) / 3, kMinReplyWidth), r.x2), r.y2};
  reply.selected = false;
  reply.kind = U"message";
  reply.extras.set("detector", Text(kSplitDetector));
  out.emplace_back(std::move(before));
  out.emplace_back(std::move(reply));
  out.emplace_back(make_notice_item(s.after + U" ", {r.x1, r.y2 - kNoticeAbove, r.x2, r.y2 + kNoticeBelow}));
}

double centre_y(const PseudoItem& it) { return (it.rect.y1 + it.rect.y2) * 0.5; }

}  // namespace

ItemSlots split_contaminated_short_reply_messages_slots(const Items& items) {
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const Text text = it.kind == U"message" ? py::strip(it.name) : Text();
    if (text.size() < kMinContaminatedLength) {
      out.emplace_back(i);
      continue;
    }
    if (std::optional<Text> reply = quote_prefix_reply(text)) {
      PseudoItem cut = it;
      cut.name = *reply + U" ";
      out.emplace_back(std::move(cut));
      continue;
    }
    if (std::optional<Split> split = find_split(text)) {
      append_split_items(out, it, *split);
      continue;
    }
    out.emplace_back(i);
  }
  sort_slots_by_position(out, items);
  return out;
}

Items split_contaminated_short_reply_messages(const Items& items) {
  return materialize_slots(split_contaminated_short_reply_messages_slots(items), items);
}

ItemSlots dedupe_nearby_short_reply_messages_slots(const Items& items) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const Text text = it.kind == U"message" ? py::strip(it.name) : Text();
    if (it.kind != U"message" || !is_common_short_reply(text)) {
      kept.push_back(i);
      continue;
    }
    const double cy = centre_y(it);
    bool dropped = false;
    for (auto k = kept.begin(); k != kept.end();) {
      const PseudoItem& other = items[*k];
      const bool duplicate = other.kind == U"message" && py::strip(other.name) == text &&
                             std::abs(centre_y(other) - cy) <= kDuplicateDy;
      if (!duplicate) {
        ++k;
      } else if (bbox_area(it.rect) >= bbox_area(other.rect)) {
        dropped = true;
        break;
      } else {
        k = kept.erase(k);
      }
    }
    if (!dropped) kept.push_back(i);
  }
  ItemSlots out(kept.begin(), kept.end());
  sort_slots_by_position(out, items);
  return out;
}

Items dedupe_nearby_short_reply_messages(const Items& items) {
  return materialize_slots(dedupe_nearby_short_reply_messages_slots(items), items);
}

}  // namespace kx::chatlens
