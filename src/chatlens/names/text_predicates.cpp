#include "chatlens/names/text_predicates.hpp"

#include <array>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMaxFragmentAuthorLength = 3;

bool is_bracket_or_colon(const Text& s) {
  static constexpr std::array<TextView, 6> kMarks = {U")", U"(", U"）", U"（", U":", U"："};
  for (TextView m : kMarks)
    if (s == m) return true;
  return false;
}

bool names_a_sender(const Text& s) {
  return looks_like_sender_label(s) || is_wechat_at_sender_name(s) || is_enterprise_at_sender_name(s);
}

}  // namespace

bool is_invalid_quote_author(TextView author) {
  static const py::Regex one_or_two_digits(UR"re(\d{1,2})re");
  const Text s = py::strip(author);
  if (s.empty() || is_bracket_or_colon(s)) return true;
  if (k::MEDIA_DURATION_RE.matches(s)) return true;
  if (one_or_two_digits.fullmatch(s)) return true;
  if (s.size() <= kMaxFragmentAuthorLength) return !names_a_sender(s);
  return false;
}

bool looks_like_voice_bubble_text(TextView name) {
  static const py::Regex seconds_mark(UR"re(\d{1,2}['\"″])re");
  const Text s = py::strip(name);
  return k::VOICE_TRANSCRIBE_HINT.found_in(s) || k::VOICE_DURATION_RE.matches(s) || seconds_mark.found_in(s);
}

bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items) {
  const Text s = py::strip(sender);
  if (s.size() != 1 || !is_cjk(s[0])) return false;
  const int last = std::min<int>(item_idx, static_cast<int>(items.size())) - 1;
  for (int i = last; i >= 0; --i) {
    const PseudoItem& it = items[i];
    if (kind_is_any(it, {U"time", U"system"})) continue;
    if (it.kind == U"message") return py::endswith(py::rstrip(it.name), s);
    if (kind_is_any(it, {U"image", U"video", U"media", U"sender"})) return false;
  }
  return false;
}

}  // namespace kx::chatlens
