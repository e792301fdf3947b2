#include "chatlens/borrowed/_strip_leading_message_ocr_garbage.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {

Text strip_leading_message_ocr_garbage(TextView name) {
  static const py::Regex leading_time(UR"re(^\d{1,2}:\d{2}\s+)re");
  static const py::Regex leading_display_name(
      UR"re(^(?:Bertu|Bertl|PoQ|Poq|Quorel|Qorel|Qarel)\s*(?:@?\s*微信)?\s+)re", py::RE_IGNORECASE);
  static const py::Regex leading_bracket(UR"re(^[\)）(]\s*)re");
  constexpr int kMaxRounds = 4;
  Text s = py::strip(name);
  for (int round = 0; round < kMaxRounds; ++round) {
    Text t = leading_time.sub(U"", s);
    t = leading_display_name.sub(U"", t);
    t = leading_bracket.sub(U"", t);
    if (t == s) break;
    s = std::move(t);
  }
  return py::strip(s);
}

}  // namespace kx::chatlens
