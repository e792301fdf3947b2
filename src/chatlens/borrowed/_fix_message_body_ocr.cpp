/*
 * Evens out white space before the fix table is applied, so the fixes see single blanks only.
 */
#include "chatlens/borrowed/_fix_message_body_ocr.hpp"

#include "chatlens/setup/ocr_fixes.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kWhiteSpaceRun{UR"(\s+)"};

}  // namespace

py::Text fix_message_body_ocr(py::TextView text) {
  const py::Text t = kWhiteSpaceRun.sub(U" ", py::strip(text));
  if (t.empty()) return t;
  // Stripped again because a replacement may leave a blank at either end.
  return py::strip(k::apply_fixes(k::MESSAGE_BODY_OCR_FIXES, t));
}

}  // namespace kx::chatlens
