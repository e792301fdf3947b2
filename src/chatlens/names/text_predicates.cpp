#include "chatlens/names/text_predicates.hpp"

#include <array>
#include <vector>

#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMaxFragmentAuthorLength = 3;
// The glyphs besides its digits that a duration line may hold: the seconds
// mark and the sound wave read as a few marks or letters ("》8\"", "21\" (t=").
constexpr std::size_t kMaxGlyphsBesideDuration = 4;
constexpr std::size_t kMaxDigitRuns = 2;  // the duration, and the wave read as a digit

bool is_seconds_mark(char32_t c) { return c == U'"' || c == U'\'' || c == U'″' || c == U'”' || c == U'“'; }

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

bool has_seconds_mark(const Text& text) {
  return py::contains(text, U"\"") || py::contains(text, U"'") || py::contains(text, U"″");
}

Text duration_among_glyphs(const Text& text) {
  std::vector<Text> runs;  // the runs of digits, each with the seconds mark after it or not
  std::vector<bool> marked;
  std::size_t glyphs = 0;
  bool in_run = false;
  for (char32_t c : text) {
    const bool digit = c >= U'0' && c <= U'9';
    if (is_cjk(c)) return Text();
    if (digit && !in_run) runs.emplace_back(), marked.push_back(false);
    if (digit) runs.back().push_back(c);
    if (!digit && in_run && is_seconds_mark(c)) marked.back() = true;
    if (!digit && !py::is_space(c)) ++glyphs;
    in_run = digit;
  }
  // A second run is the wave read as a digit ("34\" 6"): the duration is the
  // run with the seconds mark, else the first.
  if (runs.empty() || runs.size() > kMaxDigitRuns) return Text();
  const std::size_t at = marked.size() > 1 && !marked[0] && marked[1] ? 1 : 0;
  const Text& digits = runs[at];
  // The wave is one glyph read as one digit; two runs of more ("99.00",
  // "12:30") are a number of their own, not a duration beside its wave.
  if (runs.size() > 1 && runs[1 - at].size() > 1) return Text();
  if (digits.size() > 2 || glyphs + (runs.size() - 1) > kMaxGlyphsBesideDuration) return Text();
  return digits + U"\"";
}

std::optional<VoiceBubble> voice_wave_of(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  if (image.empty() || duration_among_glyphs(stripped_name(it)).empty()) return std::nullopt;
  return voice_bubble_with_wave(image, item_local_rect(it, origin));
}

// The duration a voice item's name gives (「语音 48" √转换完成」: 「48"」), else "".
Text voice_name_duration(const PseudoItem& it) {
  static const py::Regex named(UR"re(^语音\s*(\d{1,2})["'″])re");
  const auto m = named.match(stripped_name(it));
  return m ? m->group_or(1, U"") : Text();
}

bool voice_durations_differ(const PseudoItem& a, const PseudoItem& b) {
  if (a.kind != U"voice" || b.kind != U"voice") return false;
  const Text da = voice_name_duration(a), db = voice_name_duration(b);
  return !da.empty() && !db.empty() && da != db;
}

bool is_whole_voice_bubble(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  return voice_wave_of(it, image, origin).has_value();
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
