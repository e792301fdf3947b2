/*
 * Takes the smallest x1 from the strongest group of boxes that has one: sender candidates, then
 * lines not rejected as senders, then all boxes.
 */
#include "chatlens/borrowed/_flat_ocr_estimate_left_col_x.hpp"

#include <algorithm>
#include <functional>

#include "chatlens/borrowed/_flat_ocr_is_sender_candidate.hpp"
#include "chatlens/borrowed/_flat_ocr_reject_as_sender.hpp"

namespace kx::chatlens {

double flat_ocr_estimate_left_col_x(const Boxes& boxes, double /*tol: accepted, not used*/) {
  if (boxes.empty()) return 0.0;
  auto smallest_x1 = [&](const std::function<bool(const OcrBox&)>& keep) -> std::optional<double> {
    std::optional<double> x;
    for (const OcrBox& b : boxes)
      if (keep(b)) x = x ? std::min(*x, b.x1) : b.x1;
    return x;
  };
  if (auto x = smallest_x1([](const OcrBox& b) { return flat_ocr_is_sender_candidate(b.text); })) return *x;
  if (auto x = smallest_x1([](const OcrBox& b) { return !flat_ocr_reject_as_sender(b.text); })) return *x;
  // The dereference holds because boxes is not empty here and this predicate accepts each of them.
  return *smallest_x1([](const OcrBox&) { return true; });
}

}  // namespace kx::chatlens
