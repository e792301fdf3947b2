/*
 * Decides from a line's text whether it can be a nickname, and from such lines where the nickname
 * column starts. The candidate test lets @-sender names through first, then applies the rejection
 * tests, splits off a glued body and holds what is left against the nickname forms. The column
 * estimate uses the candidate test and falls back to looser ones, while the avatar filter finds
 * its column by @-sender names alone. Lines are stripped of outer blanks before they are tested,
 * and no state is kept between calls beyond the compiled patterns.
 */
#include "chatlens/flat/sender_column.hpp"

#include <algorithm>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr long kShortVoiceLabelChars = 6;
constexpr long kSecondListMinChars = 4;
constexpr long kPlainNameMaxChars = 8;
constexpr long kAvatarGlyphMaxChars = 2;

const py::Regex& account_number() {
  static const py::Regex re(UR"(\d{1,8})");
  return re;
}
const py::Regex& digits_and_dots() {
  static const py::Regex re(UR"([\d.]+)");
  return re;
}
const py::Regex& letter_start() {
  static const py::Regex re(UR"([\u4e00-\u9fffA-Za-z])");
  return re;
}
const py::Regex& sentence_marks() {
  static const py::Regex re(UR"([，。！？；：])");
  return re;
}
const py::Regex& question_particle() {
  static const py::Regex re(UR"((吗|呢|吧)$)");
  return re;
}
const py::Regex& sentence_words() {
  static const py::Regex re(UR"(我是|助理|需要|发给|对不上|几张|拍的|细节)");
  return re;
}
const py::Regex& long_sentence_words() {
  static const py::Regex re(UR"((还是|没有|你们|可以|怎么|什么|那个|这个|如果|应该|我想|再试|生成|参考|格式|统计))");
  return re;
}
const py::Regex& wechat_marker() {
  static const py::Regex re(UR"(@\s*微信)");
  return re;
}
const py::Regex& glued_sender_body() {
  static const py::Regex re(UR"(^(.*?@\s*微信)\s*(.+)$)");
  return re;
}
const py::Regex& plain_name() {
  static const py::Regex re(UR"([\u4e00-\u9fffA-Za-z·]+)");
  return re;
}

bool is_voice_fragment(const Text& t) {
  if (k::FLAT_OCR_VOICE_DURATION_RE.match(t) || k::VOICE_DURATION_RE.match(t)) return true;
  // The voice pattern is searched for anywhere in the text, so it counts only up to six
  // characters; a longer line that contains it is not refused here.
  return k::VOICE_RE.search(t) && static_cast<long>(t.size()) <= kShortVoiceLabelChars;
}

bool is_notice_text(const Text& t) {
  if (std::any_of(k::SYSTEM_HINTS.begin(), k::SYSTEM_HINTS.end(), [&](const Text& h) { return py::contains(t, h); }))
    return true;
  return std::any_of(k::SYSTEM_MSG_PATTERNS.begin(), k::SYSTEM_MSG_PATTERNS.end(),
                     [&](const py::Regex& p) { return p.search(t).has_value(); });
}

bool is_file_text(const Text& t) {
  return is_file_size_token(t) || k::FILE_EXT_RE.search(t).has_value() || looks_like_filename(t);
}

bool reads_as_sentence(const Text& t) {
  if (sentence_marks().search(t) || question_particle().search(t)) return true;
  if (sentence_words().search(t)) return true;
  // The second word list needs four characters and no @微信 mark: 你们几点到 is a sentence by it, 怎么办
  // with three characters is not.
  return !wechat_marker().search(t) && static_cast<long>(t.size()) >= kSecondListMinChars &&
         long_sentence_words().search(t).has_value();
}

}  // namespace

bool flat_ocr_reject_as_sender(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return true;
  if (is_body_at_mention(t)) return true;
  if (k::FLAT_OCR_VOICE_ICON_RE.match(t)) return true;
  // Must come before the digits-and-dots test, which would refuse account numbers as well:
  // 12345678 leaves here as allowed, while 123456789 goes on and is refused by a later test.
  if (account_number().fullmatch(t)) return false;
  if (is_voice_fragment(t)) return true;
  if (k::VALID_SHORT_REPLY.contains(t) || is_common_short_reply(t)) return true;
  if (is_time_text(t) || k::MSG_TIME_LINE_RE.match(t)) return true;
  if (is_notice_text(t) || is_file_text(t)) return true;
  if (digits_and_dots().fullmatch(t)) return true;
  if (t.size() == 1 && !letter_start().match(t)) return true;
  return reads_as_sentence(t);
}

bool flat_ocr_is_sender_candidate(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (flat_ocr_is_at_sender_text(t)) return true;
  if (flat_ocr_reject_as_sender(t)) return false;
  const auto [sender_part, body] = flat_ocr_split_glued_sender_body(t);
  const Text check = sender_part.empty() ? t : sender_part;
  if (flat_ocr_reject_as_sender(check)) return false;
  if (wechat_marker().search(check)) return true;
  if (k::FLAT_OCR_PAREN_NICK_RE.match(check) || k::FLAT_OCR_HYPHEN_NICK_RE.match(check)) return true;
  if (account_number().fullmatch(check)) return true;
  return static_cast<long>(check.size()) <= kPlainNameMaxChars && plain_name().fullmatch(check).has_value();
}

std::pair<Text, Text> flat_ocr_split_glued_sender_body(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return {Text(), Text()};
  const auto m = glued_sender_body().match(t);
  if (!m) return {t, Text()};
  Text sender = py::strip(m->group_or(1, U""));
  Text body = py::strip(m->group_or(2, U""));
  // The pattern alone is not enough: the first part must also pass the @-sender test, or the whole
  // line comes back unsplit.
  if (sender.empty() || body.empty() || !flat_ocr_is_at_sender_text(sender)) return {t, Text()};
  return {std::move(sender), std::move(body)};
}

double flat_ocr_estimate_left_col_x(const Boxes& boxes, double /*tol: accepted for the callers' sake*/) {
  if (boxes.empty()) return 0.0;
  const auto leftmost_of = [&](auto keep) {
    std::optional<double> x;
    for (const OcrBox& b : boxes)
      if (keep(b) && (!x || b.x1 < *x)) x = b.x1;
    return x;
  };
  // The strictest test that some line passes decides alone: a candidate at x1 62 gives 62 even
  // when a rejected line starts at 40.
  if (auto x = leftmost_of([](const OcrBox& b) { return flat_ocr_is_sender_candidate(py::strip(b.text)); })) return *x;
  if (auto x = leftmost_of([](const OcrBox& b) { return !flat_ocr_reject_as_sender(py::strip(b.text)); })) return *x;
  return *leftmost_of([](const OcrBox&) { return true; });
}

Boxes flat_ocr_drop_avatar_glyphs(const Boxes& boxes) {
  // Taken from @-sender names only, because a glyph of one or two letters can itself pass the
  // plain-name test and would pull the column left onto the avatar.
  std::optional<double> column;
  for (const OcrBox& b : boxes)
    if (flat_ocr_is_at_sender_text(py::strip(b.text)) && (!column || b.x1 < *column)) column = b.x1;
  if (!column) return boxes;
  Boxes kept;
  kept.reserve(boxes.size());
  for (const OcrBox& b : boxes) {
    const long chars = static_cast<long>(py::strip(b.text).size());
    // With the column at 60, a short line ending at 60 is dropped and one ending at 61 is kept;
    // blank lines stay.
    if (chars > 0 && chars <= kAvatarGlyphMaxChars && b.x2 <= *column) continue;
    kept.push_back(b);
  }
  return kept;
}

}  // namespace kx::chatlens
