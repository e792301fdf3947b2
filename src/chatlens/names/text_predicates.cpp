#include "chatlens/names/text_predicates.hpp"

#include <array>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMaxFragmentAuthorLength = 3;
// A whole voice bubble, the drawn bubble rather than the line read in it:
// the shortest (1") is about 2.3 times as wide as tall; a duration line read
// by OCR, even with its sound wave, at most about 2.
constexpr double kMinWholeVoiceBubbleAspect = 2.25;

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

Text without_voice_wave_glyphs(const Text& text) {
  static const py::Regex waved(UR"re(^[)）]*\s*(\d{1,2}['"″])\s*[(（]*$)re");
  const auto m = waved.match(text);
  return m ? m->group_or(1, U"") : text;
}

Text read_voice_duration_line(const Text& text) {
  static const py::Regex reading(
      UR"re(^[*·.•‧∙)）\]}|》>"“”'‘’\s]*(\d{1,2})\s*(?:''|["'″”“])?\s*(?:[(（\[{|《<][(（\[{*·.•\sA-Za-z=]{0,2})?$)re");
  const auto m = reading.match(py::strip(text));
  return m ? m->group_or(1, U"") + U"\"" : Text();
}

bool has_seconds_mark(const Text& text) {
  return py::contains(text, U"\"") || py::contains(text, U"'") || py::contains(text, U"″");
}

bool is_whole_voice_bubble(const PseudoItem& it) {
  const Text name = without_voice_wave_glyphs(py::strip(it.name));
  const IRect& r = it.rect;
  return k::VOICE_DURATION_RE.matches(name) && has_seconds_mark(name) &&
         r.x2 - r.x1 >= kMinWholeVoiceBubbleAspect * (r.y2 - r.y1);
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
