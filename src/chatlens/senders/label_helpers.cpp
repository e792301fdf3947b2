/*
 * Reduces sender texts to comparable forms and decides by text alone whether a sender fits an
 * item. Both label forms go through the external-contact normalisation, so OCR variants of the
 * marker are repaired before anything is compared. The fragment test builds on the bare nickname,
 * while the plausibility test works on the stripped sender and the item's stripped name.
 */
#include "chatlens/senders/label_helpers.hpp"

#include <algorithm>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMaxFragmentLength = 4;
constexpr std::size_t kShortFragmentLength = 2;
constexpr std::size_t kMinMediaSenderLength = 3;
constexpr std::size_t kShortSenderLength = 4;
constexpr std::size_t kShortSenderSlack = 8;

bool is_two_cjk(TextView s) { return s.size() == 2 && is_cjk(s[0]) && is_cjk(s[1]); }

bool starts_with_sender_word(const Text& name, const Text& s) {
  return py::startswith(name, s + U" ") || py::startswith(name, s + U"\u3000");
}

bool holds_colon_reply(const Text& name) { return py::contains(name, U"：") || py::contains(name, U": "); }

}  // namespace

// Normalising comes first, so that a misread marker is already repaired when the pattern cuts it;
// only a marker at the very end goes.
Text sender_plain_core(TextView text) {
  static const Regex marker_tail(UR"re(\s*@\s*微信\s*$)re");
  return py::strip(marker_tail.sub(U"", normalize_wechat_at_sender_text(text)));
}

Text sender_label_text(const PseudoItem& it) {
  const Text s = extras_sender(it);
  return normalize_wechat_at_sender_text(s.empty() ? stripped_name(it) : s);
}

// A prefix may have two characters, or up to a third of the nickname: three need a nickname of
// nine, four need twelve. Elsewhere in the nickname, blanks ignored, at most two characters count.
bool is_sender_name_ocr_fragment(TextView name, TextView sender) {
  const Text n = py::strip(name);
  const Text core = sender_plain_core(sender);
  if (n.empty() || core.empty() || n.size() > kMaxFragmentLength) return false;
  if (py::startswith(core, n) && n.size() <= std::max<std::size_t>(kShortFragmentLength, core.size() / 3)) return true;
  return n.size() <= kShortFragmentLength && py::contains(py::replace(core, U" ", U""), n);
}

bool is_plausible_sender_for_item(TextView sender, const PseudoItem& item) {
  SenderText st(sender);
  return is_plausible_sender_for_item(st, item);
}

// The order matters: the early rejections hold even when the name equals the sender, and a colon
// rejects only names that do not start with the sender. Last, a three-character sender is refused
// for a name of twelve or more.
bool is_plausible_sender_for_item(SenderText& st, const PseudoItem& item) {
  const Text& s = st.stripped();
  const Text name = stripped_name(item);
  if (s.empty() || !st.label() || is_quote_author_fragment(s)) return false;
  if (kind_is_any(item, {U"image", U"video", U"media"}) && s.size() < kMinMediaSenderLength) return false;
  if (is_two_cjk(s)) return false;
  if (st.wechat_name() && k::WECHAT_AT_MARKER_RE.found_in(name)) return true;
  if (py::startswith(name, U"@") || name.empty() || name == s || starts_with_sender_word(name, s)) return true;
  const Text cs = remove_ws(s);
  if (!cs.empty() && py::startswith(remove_ws(name), cs)) return true;
  if (holds_colon_reply(name)) return false;
  return !(s.size() <= kShortSenderLength && name.size() > s.size() + kShortSenderSlack);
}

}  // namespace kx::chatlens
