#include "chatlens/names/name_cleaning.hpp"

#include <array>
#include <optional>

#include "chatlens/text/quote_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/names/name_prefix.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMinNameForTrailingNickname = 8;
constexpr std::size_t kMinBodyBeforeNickname = 6;
// A bubble line this long that ends inside a sentence filled its bubble's
// width: the text after it is the same message's next line.
constexpr std::size_t kFullWrappedLineChars = 14;

// The tails, in the order they are tried; each is anchored at the end.
const std::vector<Regex>& spurious_quote_tails() {
  static const std::vector<Regex> tails = {
      k::INVALID_QUOTE_TAIL_RE,
      Regex(UR"re(\s*引用\s+(?:[\)）(]|\d{1,2}:\d{2})\s+的消息\s*:\s*[\)）(]?\s*$)re"),
      Regex(UR"re(\s*引用\s*$)re"),
      Regex(UR"re(\s+(?:Bertu|Bertl|PoQ|Poq)\s*(?:@?\s*微信)?\s*$)re", py::RE_IGNORECASE),
      Regex(UR"re(\s*引用\s+(?:[\)）(]|[A-Za-z]|\d{1,2}(?::\d{2})?)\s*$)re"),
  };
  return tails;
}

bool is_short_reply(const Text& tail) { return k::VALID_SHORT_REPLY.contains(tail) || is_common_short_reply(tail); }

// The body without its trailing tail, when the tail reads as a nickname.
bool tail_is_nickname(const Text& tail) {
  static const Regex latin_handle(UR"re([A-Za-z][A-Za-z0-9._\-]{2,15})re");
  static const Regex cjk_name(UR"re([\u4e00-\u9fff]{1,4})re");
  if (looks_like_sender_label(tail) || is_wechat_at_sender_name(tail)) return true;
  if (latin_handle.fullmatch(tail)) return true;
  if (cjk_name.fullmatch(tail)) return !k::SENDER_SINGLE_CHAR_REJECT.contains(tail);
  return false;
}

// "好的 引用 郑浩 的消息 :": what follows is the quoted message, no nickname.
bool ends_in_quote_tail_colon(const Text& body) {
  static const Regex quote_tail_colon(UR"re(引用\s+\S.*\s的消息\s*:$)re");
  return quote_tail_colon.found_in(body);
}

// Does the CJK tail finish the body's last line, wrapped inside its bubble
// ("……也一起发我，谢 谢", "……请各位在周五之前， 回复")? The line before it
// stops at a mid-sentence mark, or is a full line stopping at an ideograph.
bool tail_continues_wrapped_line(const Text& body, const Text& tail) {
  static const Regex cjk_tail(UR"re([\u4e00-\u9fff]{1,4})re");
  static const Regex mid_sentence_end(UR"re([，、：；,]$)re");
  static const Regex ideograph_end(UR"re([\u4e00-\u9fff]$)re");
  static const Regex last_line(UR"re(\S*$)re");
  if (!cjk_tail.fullmatch(tail)) return false;
  const auto m = last_line.search(body);
  const Text line = m ? m->group_or(0, U"") : body;
  if (mid_sentence_end.found_in(line)) return true;
  return line.size() >= kFullWrappedLineChars && ideograph_end.found_in(line);
}

// A name that reduced to noise: empty, a lone bracket, a bracket and one
// ideograph, or one Latin letter that is not a valid short reply ("A" and
// "a" are replies and stay).
bool is_noise_name(const Text& name) {
  static constexpr std::array<TextView, 4> kBrackets = {U")", U"(", U"）", U"（"};
  static const Regex bracket_and_ideograph(UR"re([\)）(][\u4e00-\u9fff]?)re");
  static const Regex one_latin_letter(UR"re([A-Za-z])re");
  if (name.empty()) return true;
  for (TextView b : kBrackets)
    if (name == b) return true;
  if (bracket_and_ideograph.fullmatch(name)) return true;
  return one_latin_letter.fullmatch(name) && !k::VALID_SHORT_REPLY.contains(name);
}

// Does the bubble's fill reach past both sides of the rect?
bool reaches_sides(const TextBubble& bubble, IRect r) { return bubble.x1 <= r.x1 && bubble.x2 >= r.x2; }

// What the pixels say of an item's text, asked once and only when a text
// rule would cut the text.
class BubbleUnder {
 public:
  BubbleUnder(const PseudoItem& it, const cv::Mat& image_bgr, FPoint origin)
      : it_(it), image_(image_bgr), origin_(origin) {}
  // Does the item lie on one bubble (any fill) that reaches past both its
  // sides (no avatar's letter or other mark beside the bubble in it)?
  bool one_bubble() { return read().one; }
  // Does its text lie on one message bubble (pixels/text_bubble.hpp)?
  bool message_bubble() { return read().message; }

 private:
  struct Answer {
    bool one = false, message = false;
  };
  const Answer& read() {
    if (asked_) return answer_;
    asked_ = true;
    const std::optional<TextBubble> whole = bubble_under_item(image_, it_, origin_);
    answer_.one = whole && reaches_sides(*whole, item_local_rect(it_, origin_));
    answer_.message = text_on_a_message_bubble(image_, it_, origin_);
    return answer_;
  }
  const PseudoItem& it_;
  const cv::Mat& image_;
  FPoint origin_;
  bool asked_ = false;
  Answer answer_;
};

// The item's name cleaned.  A trailing word would be stripped as a nickname
// unless the item lies on one bubble: a word on the bubble's own fill is the
// message's.  A leading mark (a bracket, a time, a display name) is OCR's
// glue unless the item lies on one message bubble: then it is the message's
// own text ("(笑)", "9:30 到").
Text cleaned_name_text(const Text& orig, BubbleUnder& under) {
  const Text unquoted = strip_spurious_quote_suffix(orig);
  Text kept = strip_trailing_embedded_sender_name(unquoted);
  if (kept != unquoted && under.one_bubble()) kept = unquoted;
  const Text stripped = strip_leading_message_ocr_garbage(kept);
  if (stripped != py::strip(kept) && under.message_bubble()) return fix_message_body_ocr(kept);
  return fix_message_body_ocr(stripped);
}

// The "sender" the item came with; nullopt when there is none (or it is no text).
std::optional<Text> stored_sender(const PseudoItem& it) {
  const Dyn* v = it.extras.find("sender");
  if (!v || !v->is_str()) return std::nullopt;
  return v->as_str();
}

}  // namespace

Text strip_spurious_quote_suffix(TextView name) {
  Text t = py::strip(name);
  if (t.empty()) return t;
  for (const Regex& tail : spurious_quote_tails()) t = py::strip(tail.sub(U"", t));
  return t;
}

Text strip_trailing_embedded_sender_name(TextView name) {
  static const Regex trailing(
      UR"re(^(.*)\s+((?:Jorn|Bertu|PoQ|Poq)\s*(?:@\s*微信)?|[A-Za-z][A-Za-z0-9._\-]{2,15}(?:\s*@\s*微信)?|[\u4e00-\u9fff]{1,4})\s*$)re");
  const Text raw = py::strip(name);
  if (raw.size() < kMinNameForTrailingNickname) return raw;
  const auto m = trailing.match(raw);
  if (!m) return raw;
  const Text body = py::strip(m->group_or(1, U""));
  const Text tail = py::strip(m->group_or(2, U""));
  if (body.size() < kMinBodyBeforeNickname || is_short_reply(tail)) return raw;
  // After a quote's author line the last word is the reply under the quote;
  // after a quote tail's colon it is the quoted text ("图片" for a quoted picture).
  if (tail_continues_wrapped_line(body, tail) || opens_with_quote_author_line(raw) || ends_in_quote_tail_colon(body))
    return raw;
  return tail_is_nickname(tail) ? body : raw;
}

Items clean_message_item_names(const Items& items) { return clean_message_item_names(items, cv::Mat(), FPoint{}); }

Items clean_message_item_names(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    const Text orig = stripped_name(it);
    // A nickname row the pixels told is no message text to clean.
    if (!kind_is_any(it, {U"message", U"voice"}) || nickname_row_noted(orig)) {
      out.push_back(it);
      continue;
    }
    BubbleUnder under(it, image_bgr, origin);
    Text name = cleaned_name_text(orig, under);
    // A noise text on a message bubble is that bubble's reply ("K", "?").
    if (is_noise_name(name) && (name.empty() || !under.message_bubble())) continue;
    DynMap ex = it.extras;
    Text sender = extras_sender(it);
    for (auto split : {split_merged_latin_wechat_sender_prefix, split_loose_wechat_sender_from_name}) {
      auto [body, found] = split(name);
      if (found.empty()) continue;
      name = body;
      if (sender.empty()) sender = found;
    }
    if (!sender.empty()) {
      sender = normalize_wechat_at_sender_text(sender);
      ex.set("sender", Dyn(sender));
    }
    const std::optional<Text> before = stored_sender(it);
    const bool sender_changed = !before || *before != sender;
    if (name == orig && !sender_changed) {
      out.push_back(it);
      continue;
    }
    PseudoItem rebuilt = it;
    rebuilt.name = with_trailing_blank(name);
    rebuilt.extras = std::move(ex);
    out.push_back(std::move(rebuilt));
  }
  return out;
}

}  // namespace kx::chatlens
