/*
 * Folds two neighbouring items into one, with the upper item's values taking precedence where only
 * one can be kept. The texts are joined first, then cleaned of sender tokens, then rebuilt if they
 * look like pieces of a file name; the kind is decided last because it depends on the finished
 * text. The pixel variant runs the plain merge and then only reconsiders the kind.
 */
#include "chatlens/geometry/pair_merge.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/names/body_text.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/file_names.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/senders/sender_tokens.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kManyWords = 3;
constexpr TextView kRowClass = U"Vodizu::ChatItemView";

// The tests run from the strongest sign of a repeated text to none. Containment keeps the longer
// text, so "hello" and "hello world" give "hello world"; a fuzzy duplicate keeps one reading; a
// wrapped line gets the wrap join; anything else is joined with a blank.
Text joined_text(const Text& a, const Text& b) {
  if (!b.empty() && py::contains(a, b)) return a;
  if (!a.empty() && py::contains(b, a)) return b;
  if (names_are_fuzzy_ocr_dup(a, b)) return pick_better_message_text(a, b);
  if (looks_like_wrapped_line_continuation(a, b)) return join_wrapped_message_names(a, b);
  // The strip removes the blank left over when one of the texts is empty.
  return py::strip(a + U" " + b);
}

// The words are the fragments of a file message (name, size) to be
// rebuilt as one file name.
bool looks_like_file_pieces(const Text& text) {
  const std::vector<Text> words = py::split(text);
  if (words.empty()) return false;
  if (k::FILE_EXT_RE.found_in(text)) return true;
  bool has_dot = false;
  for (const Text& w : words) {
    if (is_file_size_token(w)) return true;
    has_dot = has_dot || py::contains(w, U".");
  }
  // With neither an extension nor a size, it takes three words and a dot in one of them; two words
  // with a dot are left as ordinary text.
  return words.size() >= kManyWords && has_dot;
}

Text merged_class(const PseudoItem& prev, const PseudoItem& cur) {
  Text cls = prev.class_name;
  // The general row class gives way to whatever more specific class the lower item has.
  if (cls == kRowClass && cur.class_name != kRowClass) cls = cur.class_name;
  // Tested before ChatText, so a pair with one class of each sort keeps the Refer class.
  if (py::contains(prev.class_name, U"ChatBubbleRefer") || py::contains(cur.class_name, U"ChatBubbleRefer"))
    return U"Vodizu::ChatBubbleReferItemView";
  if (py::contains(prev.class_name, U"ChatText") || py::contains(cur.class_name, U"ChatText"))
    return U"Vodizu::ChatTextItemView";
  return cls;
}

bool is_column_side(const Text& side) { return side == U"left" || side == U"right"; }

}  // namespace

PseudoItem merge_message_pair(const PseudoItem& prev, const PseudoItem& cur) {
  Text text = strip_embedded_sender_tokens_from_name(joined_text(stripped_name(prev), stripped_name(cur)));
  if (looks_like_file_pieces(text)) text = py::strip(normalize_file_message_name(text));
  // Comes after the strip above, which would take a trailing blank off again.
  text = with_trailing_blank(std::move(text));
  PseudoItem out;
  out.name = text;
  out.class_name = merged_class(prev, cur);
  out.aid = !prev.aid.empty() ? prev.aid : cur.aid;
  // Only left and right are carried over; if neither item has one of them, the side is left empty,
  // even for two centred items.
  out.side = is_column_side(prev.side) ? prev.side : is_column_side(cur.side) ? cur.side : Text();
  out.rect = {std::min(prev.rect.x1, cur.rect.x1), std::min(prev.rect.y1, cur.rect.y1),
              std::max(prev.rect.x2, cur.rect.x2), std::max(prev.rect.y2, cur.rect.y2)};
  out.kind = !prev.kind.empty() ? prev.kind : !cur.kind.empty() ? cur.kind : Text(U"message");
  // Only messages are turned into media here; a pair that already has another kind keeps it.
  if (out.kind == U"message" && looks_like_filename(text)) out.kind = U"media";
  out.extras = prev.extras;
  out.extras.update(cur.extras);
  return out;
}

PseudoItem merge_message_pair_with_pixels(const PseudoItem& prev, const PseudoItem& cur, const cv::Mat& bgr, FPoint origin) {
  PseudoItem out = merge_message_pair(prev, cur);
  // With both inputs messages, the media kind can only come from the file-name test in the plain
  // merge, so this undoes just that decision. The merged text stays as it is.
  if (out.kind == U"media" && prev.kind == U"message" && cur.kind == U"message" && !bgr.empty() &&
      text_on_a_message_bubble(bgr, out, origin))
    out.kind = U"message";
  return out;
}

}  // namespace kx::chatlens
