#include "chatlens/borrowed/_merge_message_pair.hpp"

#include <vector>

#include "chatlens/borrowed/_pick_better_message_text.hpp"
#include "chatlens/intake/file_names.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/merge/wrapped_text.hpp"
#include "chatlens/quotes/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kManyWords = 3;

py::Text joined_text(const py::Text& a, const py::Text& b) {
  if (!b.empty() && py::contains(a, b)) return a;
  if (!a.empty() && py::contains(b, a)) return b;
  if (names_are_fuzzy_ocr_dup(a, b)) return pick_better_message_text(a, b);
  if (looks_like_wrapped_line_continuation(a, b)) return join_wrapped_message_names(a, b);
  return py::strip(a + U" " + b);
}

bool looks_like_file_pieces(const py::Text& text) {
  const std::vector<py::Text> words = py::split(text);
  if (words.empty()) return false;
  if (k::FILE_EXT_RE.found_in(text)) return true;
  bool has_dot = false;
  for (const py::Text& w : words) {
    if (is_file_size_token(w)) return true;
    has_dot = has_dot || py::contains(w, U".");
  }
  return words.size() >= kManyWords && has_dot;
}

py::Text merged_class(const PseudoItem& prev, const PseudoItem& cur) {
  py::Text cls = prev.class_name;
  if (cls == U"Vodizu::ChatItemView" && cur.class_name != U"Vodizu::ChatItemView") cls = cur.class_name;
  if (py::contains(prev.class_name, U"ChatBubbleRefer") || py::contains(cur.class_name, U"ChatBubbleRefer"))
    return U"Vodizu::ChatBubbleReferItemView";
  if (py::contains(prev.class_name, U"ChatText") || py::contains(cur.class_name, U"ChatText"))
    return U"Vodizu::ChatTextItemView";
  return cls;
}

bool is_column_side(const py::Text& side) { return side == U"left" || side == U"right"; }

}  // namespace

PseudoItem merge_message_pair(const PseudoItem& prev, const PseudoItem& cur) {
  py::Text text = strip_embedded_sender_tokens_from_name(joined_text(py::strip(prev.name), py::strip(cur.name)));
  if (looks_like_file_pieces(text)) text = py::strip(normalize_file_message_name(text));
  if (!text.empty() && !py::endswith(text, U" ")) text += U' ';
  PseudoItem out;
  out.name = text;
  out.side = is_column_side(prev.side) ? prev.side : is_column_side(cur.side) ? cur.side : py::Text();
  out.class_name = merged_class(prev, cur);
  out.kind = !prev.kind.empty() ? prev.kind : !cur.kind.empty() ? cur.kind : py::Text(U"message");
  if (out.kind == U"message" && looks_like_filename(text)) out.kind = U"media";
  out.aid = !prev.aid.empty() ? prev.aid : cur.aid;
  out.rect = {std::min(prev.rect.x1, cur.rect.x1), std::min(prev.rect.y1, cur.rect.y1),
              std::max(prev.rect.x2, cur.rect.x2), std::max(prev.rect.y2, cur.rect.y2)};
  out.extras = prev.extras;
  out.extras.update(cur.extras);
  return out;
}

}  // namespace kx::chatlens
