/*
 * Sorts a single stripped OCR line as a nickname of the sender column or as the leftovers of a
 * voice message, with blank text failing both tests.
 */
#include "chatlens/flat/nickname_voice.hpp"

#include <cmath>

#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/sender_column.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

const py::Regex& bare_number() {
  static const py::Regex re(UR"(\d{1,8})");
  return re;
}

}  // namespace

bool flat_ocr_is_left_nickname(TextView text, double x1, double left_x, double tol) {
  const Text t = py::strip(text);
  if (t.empty() || !flat_ocr_is_sender_candidate(t)) return false;
  if (flat_ocr_is_at_sender_text(t)) return true;
  return std::abs(x1 - left_x) <= tol;
}

bool flat_ocr_is_voice_meta(TextView text) {
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (k::FLAT_OCR_VOICE_ICON_RE.match(t)) return true;
  // Checked after the icon pattern, so digits which that pattern accepts still count as voice.
  if (bare_number().fullmatch(t)) return false;
  return k::FLAT_OCR_VOICE_DURATION_RE.match(t).has_value();
}

}  // namespace kx::chatlens
