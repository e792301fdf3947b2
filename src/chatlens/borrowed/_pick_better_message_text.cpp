#include "chatlens/borrowed/_pick_better_message_text.hpp"

#include <array>

#include "chatlens/borrowed/_fix_message_body_ocr.hpp"
#include "chatlens/borrowed/_message_text_quality.hpp"
#include "chatlens/borrowed/_strip_leading_message_ocr_garbage.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kLongerBy = 3;
constexpr double kBetterBy = 2.0;
const std::array<py::TextView, 5> kCutEndings = {U"时候", U"，", U",", U"：", U":"};

bool ends_cut(const py::Text& s) {
  for (py::TextView e : kCutEndings)
    if (py::endswith(s, e)) return true;
  return false;
}

}  // namespace

py::Text pick_better_message_text(py::TextView original, py::TextView crop) {
  py::Text own = fix_message_body_ocr(strip_leading_message_ocr_garbage(original));
  py::Text alt = fix_message_body_ocr(strip_leading_message_ocr_garbage(crop));
  if (alt.empty()) return own;
  if (own.empty()) return alt;
  if (alt.size() >= own.size() + kLongerBy) return alt;
  if (message_text_quality(alt) > message_text_quality(own) + kBetterBy) return alt;
  if (ends_cut(own) && alt.size() > own.size()) return alt;
  return own;
}

}  // namespace kx::chatlens
