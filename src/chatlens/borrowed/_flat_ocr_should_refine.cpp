#include "chatlens/borrowed/_flat_ocr_should_refine.hpp"

#include "chatlens/borrowed/_flat_ocr_is_at_sender_text.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex& digits_and_dots() { static const py::Regex re(U"[\\d.]+"); return re; }
const py::Regex& one_ascii_alnum() { static const py::Regex re(U"[A-Za-z0-9]"); return re; }

}  // namespace

bool flat_ocr_should_refine(const OcrBox& box) {
  const Text t = py::strip(box.text);
  const std::size_t n = t.size();
  if (n == 0 || n > 4) return false;
  if (t[0] == U'@' && n >= 2 && box.score >= 0.95) return false;
  if (flat_ocr_is_at_sender_text(t)) return false;
  if (is_time_text(t) || k::MSG_TIME_LINE_RE.matches(t)) return false;
  if (is_file_size_token(t) || k::FILE_EXT_RE.found_in(t) || looks_like_filename(t)) return false;
  if (digits_and_dots().fullmatch(t)) return false;
  if (one_ascii_alnum().fullmatch(t)) return false;
  if (n == 1) return box.score < 0.96;
  if (n == 2) return box.score < 0.97;
  if (n == 3) return box.score < 0.9;
  return false;
}

}  // namespace kx::chatlens
