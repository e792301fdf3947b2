#include "chatlens/borrowed/_pick_better_message_text.hpp"

#include "chatlens/borrowed/_fix_message_body_ocr.hpp"
#include "chatlens/borrowed/_strip_leading_message_ocr_garbage.hpp"
#include "chatlens/intake/text_forms.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kLongerBy = 3;
constexpr double kQualityMargin = 2.0;

double text_quality(TextView text) {
  const Text s = py::strip(text);
  if (s.empty()) return 0.0;
  return 2.0 * double(count_cjk(s)) + 0.25 * double(s.size());
}

bool stops_early(const Text& s) {
  for (TextView end : {U"时候", U"，", U",", U"：", U":"})
    if (py::endswith(s, end)) return true;
  return false;
}

}  // namespace

Text pick_better_message_text(TextView original, TextView crop) {
  const Text own = fix_message_body_ocr(strip_leading_message_ocr_garbage(original));
  const Text alt = fix_message_body_ocr(strip_leading_message_ocr_garbage(crop));
  if (alt.empty()) return own;
  if (own.empty()) return alt;
  if (alt.size() >= own.size() + kLongerBy) return alt;
  if (text_quality(alt) > text_quality(own) + kQualityMargin) return alt;
  if (stops_early(own) && alt.size() > own.size()) return alt;
  return own;
}

}  // namespace kx::chatlens
