#include "chatlens/borrowed/_normalize_short_reply_ocr.hpp"

#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {

py::Text normalize_short_reply_ocr(py::TextView text) {
  py::Text t = py::strip(text);
  if (t.size() != 1) return t;
  const py::Text* fixed = k::SHORT_REPLY_OCR_FIX.find(t);
  if (fixed && !fixed->empty() && k::VALID_SHORT_REPLY.contains(*fixed)) return *fixed;
  return t;
}

}  // namespace kx::chatlens
