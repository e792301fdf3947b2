/*
 * Splits "author: text" at a colon of either width and returns both parts only if the author could
 * be a name. Punctuation, durations, times and common short replies are refused first, then the
 * author must fit a nickname pattern.
 */
#include "chatlens/borrowed/_flat_ocr_parse_quote_author_line.hpp"

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool flat_ocr_bad_quote_author(py::TextView author) {
  static const py::Regex one_two_digits(U"\\d{1,2}");
  static const py::Regex no_name_chars(U"[^\\w\u4e00-\u9fff·.\\-]+");
  const py::Text a = py::strip(author);
  if (a.empty() || a == U")" || a == U"(" || a == U"）" || a == U"（" || a == U":" || a == U"：") return true;
  if (k::MEDIA_DURATION_RE.matches(a)) return true;
  // This keeps a clock time such as "12:30" from being read as author "12".
  if (one_two_digits.fullmatch(a)) return true;
  return no_name_chars.fullmatch(a).has_value();
}

std::optional<std::pair<py::Text, py::Text>> flat_ocr_parse_quote_author_line(py::TextView text) {
  // The lazy first group stops at the earliest usable colon, so "Amy: see: this" gives "Amy" and
  // "see: this".
  static const py::Regex author_line(U"^(.{1,32}?)[：:]\\s*(.*)$");
  static const py::Regex name_with_remark(U"^[@]?[\\w.\\-·\u4e00-\u9fffA-Za-z]{1,20}(?:[\\(（][^)）]{0,20}[\\)）])?$");
  static const py::Regex long_name(U"^[@]?[\\w.\\-·\u4e00-\u9fffA-Za-z]{1,24}$");
  const py::Text t = py::strip(text);
  if (t.empty()) return std::nullopt;
  auto m = author_line.match(t);
  if (!m) return std::nullopt;
  // The inline text may be empty, as in "Amy:"; callers have to expect that.
  const py::Text author = py::strip(m->group_or(1, U"")), inline_text = py::strip(m->group_or(2, U""));
  if (author.empty() || flat_ocr_bad_quote_author(author)) return std::nullopt;
  if (is_time_text(author) || is_common_short_reply(author)) return std::nullopt;
  if (k::FLAT_OCR_PAREN_NICK_RE.matches(author) || name_with_remark.matches(author) || long_name.matches(author))
    return std::make_pair(author, inline_text);
  return std::nullopt;
}

}  // namespace kx::chatlens
