/*
 * Writes the analysed items as the tree text: a header, a list line and one line per shown item.
 * `format_pseudo_tree` and `visible_item_count` both filter with `should_hide_sender_row` in mode
 * "message" alone, so for the same items and mode their counts agree. The hiding rules run in a
 * fixed order, with the reasons to keep a row ahead of those to drop it. Item texts go into
 * attribute values through `attribute_safe_text`.
 */
#include "chatlens/tree/render.hpp"

#include <string>

#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/boundaries.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr TextView kHeaderHead = U"# 伪控件树 mode=";
constexpr TextView kHeaderItems = U"  items=";
constexpr TextView kHeaderTail = U"  （Vodizu 近似，Class/Aid 非真实 UIA）";
constexpr TextView kSessionListLine =
    U"ListControl Name=\"会话(视觉)\" Class=\"Vodizu::XTableView\" Aid=\"session_list\" Rect=(";
constexpr TextView kMessageListLine =
    U"ListControl Name=\"消息(视觉)\" Class=\"Vodizu::RecyclerListView\" Aid=\"chat_message_list\" Rect=(";
constexpr char32_t kFullWidthQuote = U'\uFF02';

const py::Regex& ascii_letters_name() {
  static const py::Regex re(UR"([A-Za-z]{2,16})");
  return re;
}

// A line boundary as str.splitlines sees it.
bool is_line_separator(char32_t c) {
  switch (c) {
    case U'\n': case U'\r': case U'\v': case U'\f': case U'\x1c': case U'\x1d': case U'\x1e':
    case U'\x85': case U'\u2028': case U'\u2029':
      return true;
    default:
      return false;
  }
}

Text rect_text(IRect r) {
  // Supplies only the closing parenthesis, as callers have written the opening one: {0, 0, 800,
  // 600} gives "0,0,800,600)".
  return py::from_int(r.x1) + U"," + py::from_int(r.y1) + U"," + py::from_int(r.x2) + U"," + py::from_int(r.y2) + U")";
}

// The Name value: safe for the attribute, stripped, one trailing blank when
// anything is left.
Text name_value(TextView name) {
  // The blank is added after stripping, so "好" with or without blanks around it gives "好 ", while
  // a blank name gives an empty value.
  Text n = py::strip(attribute_safe_text(name));
  if (!n.empty()) n += U' ';
  return n;
}

Text session_item_line(const PseudoItem& it, TextView item_indent) {
  Text line(item_indent);
  line += U"ListItemControl Name=\"" + name_value(it.name) + U"\" Class=\"" + attribute_safe_text(it.class_name) + U"\" Aid=\"" +
          attribute_safe_text(it.aid) + U"\"";
  if (it.selected) line += U" Selected=True";
  line += U" Rect=(" + rect_text(it.rect);
  return line;
}

Text message_item_line(const PseudoItem& it, TextView item_indent) {
  Text line(item_indent);
  line += U"ListItemControl Name=\"" + name_value(it.name) + U"\" Class=\"" + attribute_safe_text(it.class_name) + U"\" Aid=\"" +
          attribute_safe_text(it.aid) + U"\"";
  // An item of kind "sender" gets no Sender attribute, and neither does an item whose sender text
  // is empty.
  const Text sender = it.kind == U"sender" ? Text() : it.extras.get_text("sender");
  if (!sender.empty()) line += U" Sender=\"" + attribute_safe_text(sender) + U"\"";
  line += U" Side=\"" + attribute_safe_text(it.side) + U"\" Rect=(" + rect_text(it.rect);
  return line;
}

// Rules 1 and 2: a short reply or a message with an @-mention in its body
// stays visible.
bool message_body_kept(const PseudoItem& it, TextView n) {
  // Only items of kind "message" can be kept, so a row of kind "sender" goes on to the hiding
  // rules whatever its text.
  if (it.kind != U"message") return false;
  if (k::VALID_SHORT_REPLY.contains(n) || is_common_short_reply(n)) return true;
  return is_body_at_mention(n);
}

bool marked_sender_row(const PseudoItem& it) {
  return it.kind == U"sender" || it.extras.get_text("role") == U"sender_label";
}

bool reads_as_sender_name(const PseudoItem& it, TextView n) {
  if (is_sender_only_item(it)) return true;
  if (looks_like_left_nickname_row_item(it)) return true;
  return is_wechat_at_sender_name(n) || is_enterprise_at_sender_name(n);
}

// Rules 9 and 10: the name repeats the item's own sender.
bool name_repeats_sender(TextView n, TextView s) {
  if (n.empty() || s.empty()) return false;
  if (n == s && looks_like_sender_label(n)) return true;
  // Catches a partial repeat made of 2 to 16 ASCII letters: with sender "Tommy Lee", the name
  // "tom" counts as the sender's. A name with other characters needs the equality above.
  return ascii_letters_name().fullmatch(n).has_value() && py::contains(py::lower(s), py::lower(n));
}

}  // namespace

Text attribute_safe_text(TextView text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // The carriage return is skipped and the line feed after it writes the blank; two line feeds
    // in a row still give two blanks.
    if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;  // \r\n is one separator
    if (is_line_separator(c)) {
      out += U' ';
    } else if (c == U'"') {
      out += kFullWidthQuote;
    } else if (py::is_surrogate(c)) {
      out += py::kReplacementChar;
    } else {
      out += c;
    }
  }
  return out;
}

bool should_hide_sender_row(const PseudoItem& it) {
  const Text n = py::strip(it.name);
  // Must come first: a short reply may also look like a nickname, and the rules below would then
  // drop a real message.
  if (message_body_kept(it, n)) return false;
  if (marked_sender_row(it)) return true;
  if (reads_as_sender_name(it, n)) return true;
  if (name_repeats_sender(n, py::strip(it.extras.get_text("sender")))) return true;
  return k::EXTERNAL_WECHAT_SENDER_RE.match(n).has_value();
}

int visible_item_count(const Items& items, TextView mode) {
  if (mode != U"message") return static_cast<int>(items.size());
  int count = 0;
  for (const PseudoItem& it : items)
    if (!should_hide_sender_row(it)) ++count;
  return count;
}

Text format_pseudo_tree(const Items& items, TextView mode, IRect list_rect, TextView indent) {
  const bool message_mode = mode == U"message";
  const bool session_mode = mode == U"session";
  std::vector<const PseudoItem*> visible;
  // The pointers refer into `items`, which stays unchanged until the lines are written.
  for (const PseudoItem& it : items)
    if (!message_mode || !should_hide_sender_row(it)) visible.push_back(&it);
  const Text item_indent = Text(indent) + U"  ";
  std::vector<Text> lines;
  lines.push_back(Text(kHeaderHead) + Text(mode) + Text(kHeaderItems) +
                  py::from_int(static_cast<long long>(visible.size())) + Text(kHeaderTail));
  // A mode that is neither "session" nor "message" uses the message format but shows every item,
  // sender rows included.
  lines.push_back(Text(indent) + Text(session_mode ? kSessionListLine : kMessageListLine) + rect_text(list_rect));
  for (const PseudoItem* it : visible)
    lines.push_back(session_mode ? session_item_line(*it, item_indent) : message_item_line(*it, item_indent));
  return py::join(U"\n", lines);
}

}  // namespace kx::chatlens
