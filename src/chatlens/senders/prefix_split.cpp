#include "chatlens/senders/prefix_split.hpp"

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

bool starts_with_sender_word(const Text& name, const Text& sender) {
  return py::startswith(name, sender + U" ") || py::startswith(name, sender + U"\u3000");
}

// The split stands when the Name starts with the sender as a word, or the
// sender is an external-contact name that the Name holds in some spelling.
bool split_stands(const Text& name, const Text& sender) {
  if (starts_with_sender_word(name, sender)) return true;
  if (!is_wechat_at_sender_name(sender)) return false;
  return py::startswith(name, sender) || k::WECHAT_AT_MARKER_RE.found_in(name);
}

std::pair<Text, Text> find_leading_sender(const Text& name) {
  auto split = split_wechat_at_prefix(name);
  if (split.second.empty()) split = split_name_sender(name);
  if (split.second.empty()) {
    const NameParts parts = split_name_on_embedded_wechat_sender(name);
    if (parts.size() == 1 && !parts.front().second.empty()) split = parts.front();
  }
  return split;
}

}  // namespace

std::pair<Text, Text> split_name_sender(TextView name) {
  const Text t = py::strip(name);
  if (t.empty()) return {U"", U""};
  const auto m = k::SENDER_PREFIX_RE.match(t);
  if (!m) return {t, U""};
  const Text label = m->group_or(1, U"");
  if (!looks_like_sender_label(label) || is_quote_author_fragment(label)) return {t, U""};
  const Text body = py::strip(m->group_or(2, U""));
  if (!body.empty() && !py::startswith(body, U"@")) return {body, py::strip(label)};
  return {t, U""};
}

PseudoItem try_split_embedded_sender(const PseudoItem& it) {
  if (it.side != U"left" || kind_is_any(it, {U"time", U"system", U"sender", U"image", U"video"})) return it;
  const Text name = stripped_name(it);
  if (name.empty()) return it;
  const auto [body, sender] = find_leading_sender(name);
  if (sender.empty() || body.empty()) return it;
  if (!split_stands(name, sender) || !looks_like_sender_label(sender)) return it;
  PseudoItem out = it;
  out.name = py::endswith(body, U" ") ? body : body + U" ";
  out.extras.set("sender", Dyn(sender));
  return out;
}

bool is_left_sender_row_cluster(TextView joined, const Boxes&, const Boxes&, double, double, double, double) {
  SenderText st(joined);
  if (st.stripped().empty()) return false;
  return st.wechat_name() || st.enterprise_name() || st.wechat_ocr_line();
}

}  // namespace kx::chatlens
