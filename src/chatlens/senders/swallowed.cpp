/*
 * Turns one left-hand message item into several when its Name also holds a sender's nickname. The
 * two item-level functions share split_left_messages and differ in what they look for: nicknames
 * carrying an @ mark, or loose nickname tokens. Each cuts the Name into (text, sender) parts, and
 * piece_item builds a new item from each part. The sender goes with the text after the nickname,
 * while the text ahead gets an empty sender.
 */
#include "chatlens/senders/swallowed.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr int kMinBandHeight = 8;

bool holds_marker(TextView t) { return k::WECHAT_AT_MARKER_RE.found_in(t); }

// The part ahead of a quote tail (" 引用 "), stripped.
Text cut_quote_tail(const Text& s) {
  // Cuts at the first joint. Without one the text comes back as passed, so callers strip it
  // beforehand.
  const long at = py::find(s, kQuoteCiteJoint);
  return at < 0 ? s : py::strip(py::slice_to(s, at));
}

// Needs a blank ahead of the nickname and text after the mark: "好的 Tom@微信 收到" matches, "Tom@微信 收到"
// does not.
bool is_marked_mid_name(const Text& s) {
  static const Regex middle(UR"re(.+\s.+?@\s*微信\s+\S)re");
  return middle.found_in(s);
}

// For marks whose 微信 was misread: one or two ideographs after the @, with more text following. The
// shape alone also fits ordinary mentions, so each match must pass the OCR-line check too.
bool holds_short_at_token_before_text(const Text& s) {
  static const Regex token(UR"re((\S+@\s*[\u4e00-\u9fff]{1,2})(?=\s+\S))re");
  for (const auto& m : token.finditer(s))
    if (is_wechat_at_sender_ocr_line(m.group_or(1, U""))) return true;
  return false;
}

// Looser than the test above: the token may end the text and is not checked further. The lookahead
// (?![\s\S]) holds only at the very end, whereas Python's $ also matches before a final newline.
bool holds_short_at_token(const Text& s) {
  static const Regex token(UR"re(\S+@\s*[\u4e00-\u9fff]{1,2}(?=\s|(?![\s\S])))re");
  return token.found_in(s);
}

bool token_names_sender(const Text& token, const Text& sender) {
  return is_wechat_at_sender_name(sender) || is_wechat_at_sender_ocr_line(token);
}

// Takes the half-open range [from, to); an empty range gives an empty text, which callers read as
// "nothing on this side".
Text join_tokens(const std::vector<Text>& tokens, std::size_t from, std::size_t to) {
  return py::strip(py::join(U" ", std::vector<Text>(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                                     tokens.begin() + static_cast<std::ptrdiff_t>(to))));
}

std::vector<Text> split_ws_runs(const Text& t) { return py::split(t); }

// The pieces' bands: the item's height shared out, each at least 8 px.
IRect band_rect(IRect r, std::size_t i, std::size_t n) {
  const int h = r.y2 - r.y1 > 1 ? r.y2 - r.y1 : 1;
  const double step = static_cast<double>(h) / static_cast<double>(std::max<std::size_t>(n, 1));
  const int top = static_cast<int>(std::trunc(r.y1 + step * static_cast<double>(i)));
  // The last band ends on the item's own bottom, so truncation loses no pixels. For y 100 to 110
  // and two pieces, the step is 5 and the tops are 100 and 105; the minimum height then moves the
  // bottoms to 108 and 113, so bands may overlap and pass the item's edge.
  int bottom = i + 1 == n ? r.y2 : static_cast<int>(std::trunc(r.y1 + step * static_cast<double>(i + 1)));
  if (bottom < top + kMinBandHeight) bottom = top + kMinBandHeight;
  return {r.x1, top, r.x2, bottom};
}

PseudoItem piece_item(const PseudoItem& it, const Text& text, const Text& sender, IRect rect) {
  PseudoItem out = it;
  out.name = py::endswith(text, U" ") ? text : text + U" ";
  out.rect = rect;
  // An empty sender leaves untouched any "sender" extra copied from the source item.
  if (!sender.empty()) out.extras.set("sender", Dyn(sender));
  out.extras.set("split_from_merged", Dyn(true));
  return out;
}

bool is_left_message(const PseudoItem& it) { return it.kind == U"message" && it.side == U"left"; }

// normalise_sender is false for loose tokens, whose senders were already normalised by their own
// splitter.
void append_band_pieces(Items& out, const PseudoItem& it, const NameParts& parts, bool normalise_sender) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Text& sender = parts[i].second;
    const Text stored = normalise_sender && !sender.empty() ? normalize_wechat_at_sender_text(sender) : sender;
    out.push_back(piece_item(it, parts[i].first, stored, band_rect(it.rect, i, parts.size())));
  }
}

// Each left message item that `split_one` splits is replaced by the pieces
// it appended; every other item passes; the result is sorted top-down.
template <class SplitOne>
Items split_left_messages(const Items& items, SplitOne split_one) {
  Items out;
  out.reserve(items.size());
  // split_one must append nothing when it returns false, or the item would appear beside its own
  // pieces.
  for (const auto& it : items)
    if (!is_left_message(it) || !split_one(out, it)) out.push_back(it);
  sort_items_top_left(out);
  return out;
}

}  // namespace

bool name_has_embedded_wechat_sender_middle(TextView name) {
  SenderText st(name);
  const Text& s = st.stripped();
  // A Name that is nothing but a nickname row has swallowed no message, so it is ruled out first.
  if (s.empty() || st.wechat_name() || st.wechat_ocr_line()) return false;
  if (holds_marker(s)) return is_marked_mid_name(s);
  return holds_short_at_token_before_text(s);
}

NameParts split_name_on_embedded_wechat_sender(TextView name) {
  static const Regex sender_token(UR"re((\S+@\s*微信|\S+@\s*[\u4e00-\u9fff]{1,2})(?=\s|(?![\s\S])))re");
  const Text s = py::strip(name);
  if (s.empty()) return {};
  if (!holds_marker(s) && !holds_short_at_token(s)) return {{s, U""}};
  bool found = false;
  Text before, sender, after;
  // Each accepted token overwrites the previous result, so the last one decides and at most two
  // parts come out. With two accepted nicknames, "a Tom@微信 b Ann@微信 c" gives "a Tom@微信 b" and "c"
  // from Ann.
  for (const auto& m : sender_token.finditer(s)) {
    const Text token = m.group_or(1, U"");
    const Text candidate = normalize_wechat_at_sender_text(token);
    if (!token_names_sender(token, candidate)) continue;
    found = true;
    sender = candidate;
    before = cut_quote_tail(py::strip(py::slice_to(s, m.start())));
    after = cut_quote_tail(py::strip(py::slice_from(s, m.end())));
  }
  if (found) {
    NameParts parts;
    if (!before.empty()) parts.emplace_back(before, U"");
    if (!after.empty()) parts.emplace_back(after, sender);
    if (!parts.empty()) return parts;
  }
  // Reached when no token was accepted or no text remained around it. The token pattern needs a
  // non-blank right before the @, so "Tom @ 微信 收到" arrives here.
  auto [body, prefix_sender] = split_wechat_at_prefix(s);
  if (!body.empty() && !prefix_sender.empty()) return {{body, prefix_sender}};
  return {{s, U""}};
}

Text dedupe_doubled_message_prefix(TextView name) {
  // The lazy group finds the shortest phrase of four or more characters that is repeated after a
  // blank. "明天见面吧 明天见面吧 引用 Tom: 好" becomes "明天见面吧 引用 Tom: 好" plus a final blank; a Name without a
  // doubled phrase returns stripped, with no blank added.
  static const Regex doubled(UR"re(^(.{4,}?)\s+\1(\s+引用|\s*$))re");
  const Text s = py::strip(name);
  if (s.empty()) return s;
  const auto m = doubled.match(s);
  if (!m) return s;
  Text head = py::strip(m->group_or(1, U""));
  const Text tail = m->group_or(2, U"");
  if (!py::strip(tail).empty()) head = py::strip(head + tail);
  // Whatever followed the doubled phrase's 引用 (the quote's author and
  // text) stays with it.
  const Text rest = py::slice_from(s, m->end());
  return py::strip(head + rest) + U" ";
}

std::pair<Text, Text> split_loose_wechat_sender_from_name(TextView name) {
  const Text t = py::strip(name);
  if (t.empty()) return {U"", U""};
  const std::vector<Text> tokens = split_ws_runs(t);
  if (tokens.size() < 2) return {t, U""};
  // The front is tried first, and a refused body falls through to the back. A body that is itself
  // a loose token is refused, since no message text would remain.
  if (is_loose_wechat_sender_token(tokens.front())) {
    const Text body = join_tokens(tokens, 1, tokens.size());
    if (!body.empty() && !is_loose_wechat_sender_token(body))
      return {body, normalize_loose_wechat_sender_line(tokens.front())};
  }
  if (is_loose_wechat_sender_token(tokens.back())) {
    const Text body = join_tokens(tokens, 0, tokens.size() - 1);
    if (body.size() >= 2 && !is_loose_wechat_sender_token(body))
      return {body, normalize_loose_wechat_sender_line(tokens.back())};
  }
  return {t, U""};
}

NameParts split_name_on_loose_sender_token(TextView name) {
  const Text t = py::strip(name);
  if (t.empty()) return {};
  const std::vector<Text> tokens = split_ws_runs(t);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_loose_wechat_sender_token(tokens[i])) continue;
    const Text before = join_tokens(tokens, 0, i);
    const Text after = join_tokens(tokens, i + 1, tokens.size());
    NameParts parts;
    if (!before.empty()) parts.emplace_back(before, U"");
    if (!after.empty()) parts.emplace_back(after, normalize_loose_wechat_sender_line(tokens[i]));
    // Both sides are empty only when the token is the whole Name, which is then returned uncut.
    // Later loose tokens stay inside the second part.
    if (!parts.empty()) return parts;
  }
  return {{t, U""}};
}

Items split_items_with_embedded_wechat_sender(const Items& items) {
  return split_left_messages(items, [](Items& out, const PseudoItem& it) {
    const Text name = stripped_name(it);
    if (!name_has_embedded_wechat_sender_middle(name)) {
      // A nickname at the very start has no message ahead of it, so the item becomes one piece and
      // keeps its full rectangle.
      auto [body, sender] = split_wechat_at_prefix(name);
      if (sender.empty() || body.empty() || body == name) return false;
      out.push_back(piece_item(it, body, normalize_wechat_at_sender_text(sender), it.rect));
      return true;
    }
    const NameParts parts = split_name_on_embedded_wechat_sender(name);
    if (parts.size() <= 1) return false;
    append_band_pieces(out, it, parts, true);
    return true;
  });
}

Items split_items_with_loose_wechat_sender_tokens(const Items& items) {
  return split_left_messages(items, [](Items& out, const PseudoItem& it) {
    const Text name = stripped_name(it);
    const NameParts parts = split_name_on_loose_sender_token(name);
    // A single part equal to the Name means no cut was made. A single shorter part still replaces
    // the item: the nickname stood at one end, and the lone band spans the item's height.
    if (parts.empty() || (parts.size() == 1 && parts.front().first == name)) return false;
    append_band_pieces(out, it, parts, false);
    return true;
  });
}

}  // namespace kx::chatlens
