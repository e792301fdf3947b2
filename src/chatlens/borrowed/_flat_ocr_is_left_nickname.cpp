/*
 * Accepts a sender candidate whose left edge lies within tol of the sender column.
 */
#include "chatlens/borrowed/_flat_ocr_is_left_nickname.hpp"

#include <cmath>

#include "chatlens/borrowed/_flat_ocr_is_at_sender_text.hpp"
#include "chatlens/borrowed/_flat_ocr_is_sender_candidate.hpp"

namespace kx::chatlens {

bool flat_ocr_is_left_nickname(py::TextView text, double x1, double left_x, double tol) {
  const py::Text t = py::strip(text);
  if (t.empty() || !flat_ocr_is_sender_candidate(t)) return false;
  // An "@" form is accepted at whatever x it stands.
  if (flat_ocr_is_at_sender_text(t)) return true;
  return std::abs(x1 - left_x) <= tol;
}

}  // namespace kx::chatlens
