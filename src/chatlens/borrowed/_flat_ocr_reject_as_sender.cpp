/*
 * Runs a line through ordered tests and returns true at the first sign that it is not a nickname:
 * mentions, voice marks, short replies, times, notices, file details, bare numbers or sentence
 * wording. Order matters, because the early acceptance of digits overrides the tests after it. A
 * line that no test catches is not thereby a nickname; the candidate test still checks its shape.
 */
#include "chatlens/borrowed/_flat_ocr_reject_as_sender.hpp"

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

const Regex& digits_1_8() { static const Regex re(U"\\d{1,8}"); return re; }
const Regex& digits_dots() { static const Regex re(U"[\\d.]+"); return re; }
const Regex& cjk_or_latin() { static const Regex re(U"[\u4e00-\u9fffA-Za-z]"); return re; }
// Only full-width marks are listed, so an ASCII comma or full stop does not reject a name here.
const Regex& sentence_marks() { static const Regex re(U"[，。！？；：]"); return re; }
const Regex& question_tail() { static const Regex re(U"(吗|呢|吧)$"); return re; }
const Regex& sentence_words() { static const Regex re(U"我是|助理|需要|发给|对不上|几张|拍的|细节"); return re; }
const Regex& at_wechat() { static const Regex re(U"@\\s*微信"); return re; }
const Regex& long_sentence_words() {
  static const Regex re(U"(还是|没有|你们|可以|怎么|什么|那个|这个|如果|应该|我想|再试|生成|参考|格式|统计)");
  return re;
}

// A hint counts wherever it stands in the line, and the patterns are searched for in the same way.
bool is_notice(const py::Text& t) {
  for (const py::Text& h : k::SYSTEM_HINTS)
    if (py::contains(t, h)) return true;
  for (const Regex& p : k::SYSTEM_MSG_PATTERNS)
    if (p.found_in(t)) return true;
  return false;
}

}  // namespace

bool flat_ocr_reject_as_sender(py::TextView text) {
  const py::Text t = py::strip(text);
  if (t.empty()) return true;
  if (is_body_at_mention(t)) return true;
  if (k::FLAT_OCR_VOICE_ICON_RE.matches(t)) return true;
  // One to eight digits may be a nickname, so "1234" leaves here before the number test below can
  // reject it.
  if (digits_1_8().fullmatch(t)) return false;
  if (k::FLAT_OCR_VOICE_DURATION_RE.matches(t) || k::VOICE_DURATION_RE.matches(t)) return true;
  if (k::VOICE_RE.found_in(t) && t.size() <= 6) return true;
  if (k::VALID_SHORT_REPLY.contains(t) || is_common_short_reply(t)) return true;
  if (is_time_text(t) || k::MSG_TIME_LINE_RE.matches(t)) return true;
  if (is_notice(t)) return true;
  if (is_file_size_token(t) || k::FILE_EXT_RE.found_in(t) || looks_like_filename(t)) return true;
  // This catches what the digit rule let through, such as "12.5" or a run of nine digits.
  if (digits_dots().fullmatch(t)) return true;
  if (t.size() == 1 && !cjk_or_latin().matches(t)) return true;
  if (sentence_marks().found_in(t)) return true;
  if (question_tail().found_in(t)) return true;
  if (sentence_words().found_in(t)) return true;
  // These words are common, so they count only from four characters on and not beside "@微信":
  // "怎么生成" is rejected, while "这个" alone passes this test.
  return !at_wechat().found_in(t) && t.size() >= 4 && long_sentence_words().found_in(t);
}

}  // namespace kx::chatlens
