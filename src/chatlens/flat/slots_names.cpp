#include "chatlens/flat/slots_names.hpp"

#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;
using py::Text;
using py::TextView;

// Heads of an emoji-noise text: at most this many characters are kept alone.
constexpr long kShortHeadMax = 4;

const Regex& space_runs() { static const Regex re(U"\\s+"); return re; }
const Regex& not_cjk_letter_digit() { static const Regex re(U"[^\u4e00-\u9fffA-Za-z0-9]"); return re; }
const Regex& head_then_noise() {
  static const Regex re(U"^([\u4e00-\u9fffA-Za-z]{1,8})[^\u4e00-\u9fffA-Za-z0-9]+$");
  return re;
}
const Regex& voice_tag() { static const Regex re(U"^\\[?语音\\]?\\s*"); return re; }
const Regex& voice_seconds() { static const Regex re(U"^(\\d{1,3})\\s*[\"'″]?\\s*(?:秒)?\\s*(.*)$"); return re; }
const Regex& leading_seconds_word() { static const Regex re(U"^秒\\s*"); return re; }
const Regex& file_tag() { static const Regex re(U"^\\[?文件\\]?\\s*"); return re; }

}  // namespace

Text flat_ocr_normalize_spaces(TextView text) { return space_runs().sub(U" ", py::strip(text)); }

bool is_known_short_reply(TextView text) {
  if (text.empty()) return false;
  return is_common_short_reply(text) || k::VALID_SHORT_REPLY.contains(text);
}

Text flat_ocr_clean_emoji_noise_text(TextView text) {
  Text t = flat_ocr_normalize_spaces(text);
  if (t.empty() || is_known_short_reply(t)) return t;
  Text cleaned = not_cjk_letter_digit().sub(U"", t);
  if (is_known_short_reply(cleaned)) return cleaned;
  auto m = head_then_noise().match(t);
  if (!m) return t;
  Text head = m->group_or(1, U"");
  if (is_known_short_reply(head)) return head;
  if (static_cast<long>(head.size()) <= kShortHeadMax) return head;
  return t;
}

Text flat_ocr_format_voice_name(TextView text) {
  Text t = py::strip(voice_tag().sub(U"", flat_ocr_normalize_spaces(text), 1));
  if (auto m = voice_seconds().match(t)) {
    Text seconds = m->group_or(1, U"");
    Text rest = leading_seconds_word().sub(U"", py::strip(m->group_or(2, U"")), 1);
    if (!rest.empty()) return U"语音" + seconds + U"\"秒" + rest;
    return U"语音" + seconds + U"\"";
  }
  if (t.empty()) return U"语音";
  if (py::startswith(t, U"语音")) return t;
  return U"语音" + t;
}

Text flat_ocr_format_file_name(TextView text) {
  Text t = py::strip(file_tag().sub(U"", flat_ocr_normalize_spaces(text), 1));
  if (t.empty()) return U"文件";
  if (py::startswith(t, U"文件")) return t;
  return U"文件 " + t;
}

Text flat_ocr_format_video_name(TextView dur) {
  Text d = py::strip(dur);
  if (d.empty()) return U"视频";
  return U"视频 " + d;
}

}  // namespace kx::chatlens
