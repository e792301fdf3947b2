/*
 * Peels prefixes off the front in rounds until a round changes nothing. Both the time and the name
 * pattern need a blank after them, so a text that is only a clock time stays.
 */
#include "chatlens/borrowed/_strip_leading_message_ocr_garbage.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kLeadingTime{UR"(^\d{1,2}:\d{2}\s+)"};
const py::Regex kLeadingDisplayName{UR"(^(?:Bertu|Bertl|PoQ|Poq|Quorel|Qorel|Qarel)\s*(?:@?\s*微信)?\s+)", py::RE_IGNORECASE};
const py::Regex kLeadingBracket{UR"(^[\)）(]\s*)"};
constexpr int kMaxRounds = 4;

}  // namespace

py::Text strip_leading_message_ocr_garbage(py::TextView name) {
  py::Text s = py::strip(name);
  // Rounds are needed because one prefix can hide another: ")12:30 hi" loses the bracket in the
  // first round and the time in the second.
  for (int round = 0; round < kMaxRounds; ++round) {
    py::Text t = kLeadingTime.sub(U"", s);
    t = kLeadingDisplayName.sub(U"", t);
    t = kLeadingBracket.sub(U"", t);
    if (t == s) break;
    s = std::move(t);
  }
  return py::strip(s);
}

}  // namespace kx::chatlens
