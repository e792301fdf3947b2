#include "chatlens/borrowed/_fix_message_body_ocr.hpp"

#include "chatlens/intake/text_forms.hpp"
#include "chatlens/setup/ocr_fixes.hpp"

namespace kx::chatlens {

Text fix_message_body_ocr(TextView text) {
  const Text s = collapse_ws(text);
  if (s.empty()) return s;
  return py::strip(k::apply_fixes(k::MESSAGE_BODY_OCR_FIXES, s));
}

}  // namespace kx::chatlens
