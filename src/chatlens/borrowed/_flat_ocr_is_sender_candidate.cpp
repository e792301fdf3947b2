/*
 * Decides from the text alone whether a line may be a nickname: "@" forms pass at once, rejected
 * lines fail, and the rest must fit one of the name shapes.
 */
#include "chatlens/borrowed/_flat_ocr_is_sender_candidate.hpp"

#include "chatlens/borrowed/_flat_ocr_is_at_sender_text.hpp"
#include "chatlens/borrowed/_flat_ocr_reject_as_sender.hpp"
#include "chatlens/borrowed/_flat_ocr_split_glued_sender_body.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool flat_ocr_is_sender_candidate(py::TextView text) {
  static const py::Regex at_wechat(U"@\\s*微信");
  static const py::Regex digits_1_8(U"\\d{1,8}");
  static const py::Regex plain_name(U"[\u4e00-\u9fffA-Za-z·]+");
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  // This must precede the reject rules, which could otherwise turn an "@" form away.
  if (flat_ocr_is_at_sender_text(t)) return true;
  if (flat_ocr_reject_as_sender(t)) return false;
  const py::Text sender_part = flat_ocr_split_glued_sender_body(t).first;
  // When the split yields a sender part, that part is judged instead of the line, and so goes
  // through the reject rules itself.
  const py::Text check = sender_part.empty() ? t : sender_part;
  if (flat_ocr_reject_as_sender(check)) return false;
  if (at_wechat.found_in(check)) return true;
  if (k::FLAT_OCR_PAREN_NICK_RE.matches(check) || k::FLAT_OCR_HYPHEN_NICK_RE.matches(check)) return true;
  if (digits_1_8.fullmatch(check)) return true;
  return check.size() <= 8 && plain_name.fullmatch(check).has_value();
}

}  // namespace kx::chatlens
