/*
 * Decides from one piece of OCR text whether it reads as a time, file, media label, short reply or
 * video duration. The time tests widen in steps: `is_time_text` matches the normalised text,
 * `reads_as_time` also tries the date pattern, `reads_as_time_row_text` first drops the year and
 * the part of the day, and `reads_as_session_time` adds slashed dates. The file tests share the
 * size and extension checks. The duration functions also depend on `page_look().measured`, so
 * their answer for one text can change with the current analysis.
 */
#include "chatlens/text/text_tests.hpp"

#include <algorithm>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

// A dash (or 一 itself) read where the weekday 一 stands.
Text repair_weekday_dash(const Text& s) {
  static const Regex dash(UR"re(^(星期|周)[—–－\-_一])re");
  return dash.sub(UR"re(\1一)re", s, 1);
}

// 星期 or 周 directly before a clock time: the weekday 一 was lost.
Text repair_missing_weekday(const Text& s) {
  static const Regex head(UR"re(^(星期|周)([一二三四五六日天])?[—–－\-_]?(.*)$)re");
  static const Regex clock(UR"re(^\d{1,2}[:：]\d{1,2}$)re");
  const auto m = head.match(s);
  // A set group 2 means the weekday was read. Otherwise the tail must be a whole clock: "周12:30"
  // becomes "周一12:30", while "周报" stays.
  if (!m || m->start(2) >= 0) return s;
  const Text tail = m->group_or(3, U"");
  if (!clock.matches(tail)) return s;
  return m->group_or(1, U"") + U"一" + tail;
}

bool matches_time_form(const Text& t) {
  // The separator is optional, so "昨天1530", its colon lost, still counts.
  static const Regex relative_day(UR"re(^(?:昨天|今天|前天|阶天|明天)\s*[\d.]+\s*[:：.]?\s*\d{1,2}$)re");
  static const Regex dotted_clock(UR"re(^\d{1,2}[.:：]\d{2}$)re");
  static const Regex weekday_clock(UR"re(^(?:星期|周)[一二三四五六日天]\s*\d{1,2}[:：]\d{1,2}$)re");
  return k::TIME_RE.matches(t) || relative_day.matches(t) || dotted_clock.matches(t) ||
         weekday_clock.matches(t);
}

bool is_hex_id(const Text& t) {
  static const Regex hex(UR"re(^[\da-f]{8,}$)re", py::RE_IGNORECASE);
  // The size check raises the pattern's minimum of 8 to 10, so an eight-digit date such as
  // "20240310" is no id.
  return t.size() >= 10 && hex.matches(t);
}

bool starts_with_fragment_word(const Text& t) {
  const Text low = py::lower(t);
  for (const auto& f : k::FILE_NAME_FRAGMENTS) {
    // Case is ignored for the whole text only; a mere prefix must match exactly.
    if (low == py::lower(f) || py::startswith(t, f)) return true;
  }
  return false;
}

bool holds_size_with_unit(const Text& t) {
  static const Regex size(Text(UR"re([\d.]+\s*)re") + Text(k::FILE_SIZE_UNIT), py::RE_IGNORECASE);
  return size.found_in(t);
}

Text without_blanks(const Text& text) { return py::replace(text, U" ", U""); }

// The wider forms of a time row brought to the chat time stamp's: a year
// before a month-day date and a part of the day before a clock dropped.
Text without_year_and_day_part(const Text& t) {
  // Expects white space already gone. "2024年3月10日08:00" becomes "3月10日08:00" and "昨天下午3:40"
  // becomes "昨天3:40"; the hour is not shifted to 24-hour time, so the result serves for matching,
  // not for reading the time.
  static const Regex year(UR"re(^\d{4}年(\d{1,2}月))re");
  static const Regex day_part(UR"re((?:凌晨|早上|上午|中午|下午|晚上|傍晚)(\d{1,2}[:：]\d{1,2})$)re");
  return day_part.sub(UR"re(\1)re", year.sub(UR"re(\1)re", t, 1), 1);
}

}  // namespace

Text normalize_chat_time_ocr(TextView text) {
  Text s = remove_ws(text);
  if (s.empty()) return s;
  s = repair_weekday_dash(s);
  s = repair_missing_weekday(s);
  return py::replace(s, U"：", U":");
}

bool is_time_text(TextView text) {
  const Text t = normalize_chat_time_ocr(text);
  return !t.empty() && matches_time_form(t);
}

bool is_file_size_token(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (k::FILE_SIZE_RE.matches(t)) return true;
  return py::contains(t, U" ") && k::FILE_SIZE_TAIL_RE.found_in(t);
}

bool looks_like_filename(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  const bool has_ext = k::FILE_EXT_RE.found_in(t);
  // Digits and a final B are all hexadecimal, so without this exit a size like "1234567890B" would
  // pass as an id.
  if (!has_ext && is_file_size_token(t)) return false;
  return has_ext || is_hex_id(t);
}

Text strip_leading_ocr_garbage(TextView name) {
  static const Regex stray(UR"re(^[\u4e00-\u9fff]\s+(.+))re");
  const Text t = py::strip(name);
  if (t.empty()) return t;
  const auto m = stray.match(t);
  if (!m) return t;
  const Text rest = m->group_or(1, U"");
  // The first character goes only when the rest reads as a file, so "好 明天见" stays whole.
  if (k::FILE_EXT_RE.found_in(rest) || looks_like_filename(rest)) return py::strip(rest);
  return t;
}

bool looks_like_file_name_fragment(TextView text) {
  static const Regex icon_letter(UR"re([PXWpxw])re");
  const Text t = py::strip(text);
  if (t.empty()) return false;
  return starts_with_fragment_word(t) || k::FILE_EXT_RE.found_in(t) || is_file_size_token(t) ||
         icon_letter.fullmatch(t).has_value();
}

bool should_try_split_sender(TextView name) {
  const Text t = py::strip(name);
  if (t.empty() || looks_like_file_name_fragment(t)) return false;
  // Unlike `is_file_size_token`, this finds a size anywhere in the text, even in mid-sentence.
  return !holds_size_with_unit(t);
}

bool looks_media_name(TextView text) {
  static const Regex download_count(UR"re(下载\d)re");
  const Text t = py::strip(text);
  if (t.empty()) return false;
  for (const auto& hint : k::MEDIA_HINTS) {
    // A hint counts at the start or in square brackets, not bare in the middle of a sentence.
    if (py::startswith(t, hint) || py::contains(t, U"[" + hint + U"]")) return true;
  }
  return download_count.found_in(t);
}

bool is_common_short_reply(TextView text) {
  const Text t = py::strip(text);
  return !t.empty() && k::COMMON_SHORT_REPLIES.contains(t);
}

const std::vector<Text>& common_short_replies_longest_first() {
  // Sorted once, on the first call, and shared by reference afterwards.
  static const std::vector<Text> replies = [] {
    std::vector<Text> r = k::COMMON_SHORT_REPLIES.items();
    std::stable_sort(r.begin(), r.end(), [](const Text& a, const Text& b) { return a.size() > b.size(); });
    return r;
  }();
  return replies;
}

bool is_ocr_icon_noise(TextView text) { return k::FILE_ICON_LETTER_RE.matches(py::strip(text)); }

bool is_file_message_name(TextView name) {
  const Text s = py::strip(name);
  return k::FILE_EXT_RE.found_in(s) || looks_like_filename(s);
}

bool is_placeholder_name(TextView name) {
  const Text t = py::strip(name);
  return t.empty() || t == U"[未知消息]" || t == U"图片" || t == U"[图片]";
}

bool reads_as_time(const Text& text) {
  return is_time_text(text) || k::DATE_TIME_RE.matches(without_blanks(text));
}

bool reads_as_time_row_text(TextView text) {
  const Text t = normalize_chat_time_ocr(text);
  // `reads_as_time` normalises again, which matters once the part of the day is gone: "周下午3:40" is
  // cut to "周3:40" and only then repaired to "周一3:40".
  return !t.empty() && reads_as_time(without_year_and_day_part(t));
}

bool reads_as_session_time(TextView text) {
  static const Regex slashed_date(UR"re(^(?:\d{2}|\d{4})/\d{1,2}/\d{1,2}$)re");
  return reads_as_time_row_text(text) || slashed_date.matches(remove_ws(text));
}

namespace {

// An hour long video's badge: hours, minutes and seconds.
const Regex& hour_duration() {
  static const Regex re(UR"re(\d{1,2}:[0-5]\d:[0-5]\d)re");
  return re;
}
const Regex& minute_duration() {
  static const Regex re(UR"re(\d{1,2}:\d{2})re");
  return re;
}

// The badge's hour form belongs to the analysis of a screenshot; a rule
// asked on its own knows the minutes-and-seconds form only.
bool hour_form_allowed() { return page_look().measured; }

}  // namespace

Text media_duration_form(TextView text) {
  const Text t = py::strip(text);
  return hour_form_allowed() ? without_blanks(t) : t;
}

bool is_media_duration_text(TextView text) {
  const Text t = media_duration_form(text);
  return k::MEDIA_DURATION_RE.matches(t) || (hour_form_allowed() && hour_duration().fullmatch(t));
}

Text find_media_duration(TextView text) {
  // Searches the text as given, blanks included, so "03: 15" yields nothing here although
  // `is_media_duration_text` can accept it. Outside a measured page "1:02:03" yields "1:02".
  if (hour_form_allowed())
    if (const auto m = hour_duration().search(text)) return m->group_or(0, U"");
  if (const auto m = minute_duration().search(text)) return m->group_or(0, U"");
  return Text();
}

}  // namespace kx::chatlens
