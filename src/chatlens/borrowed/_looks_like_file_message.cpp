#include "chatlens/borrowed/_looks_like_file_message.hpp"

#include <algorithm>

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinCardWidth = 80.0;
constexpr double kMinCardHeight = 28.0;
constexpr double kMaxCardHeight = 120.0;
constexpr double kMinCardRatio = 1.6;

bool names_a_file(const Text& t) { return !t.empty() && (k::FILE_EXT_RE.found_in(t) || looks_like_filename(t)); }

bool has_card_shape(double bw, double bh) {
  return bw >= kMinCardWidth && bh >= kMinCardHeight && bh <= kMaxCardHeight &&
         bw / std::max(bh, 1.0) >= kMinCardRatio;
}

}  // namespace

bool looks_like_file_message(TextView joined, const Boxes& text_boxes, double bw, double bh) {
  const Text j = strip_leading_ocr_garbage(py::strip(joined));
  if (names_a_file(j)) return true;
  if (!has_card_shape(bw, bh)) return false;
  if (!j.empty() && is_file_size_token(j)) return true;
  return std::any_of(text_boxes.begin(), text_boxes.end(),
                     [](const OcrBox& b) { return names_a_file(py::strip(b.text)); });
}

}  // namespace kx::chatlens
