#include "chatlens/borrowed/_looks_like_voice_bubble_text.hpp"

#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kLeadingDuration{UR"(^\d{1,2}['"″])"};

}  // namespace

bool looks_like_voice_bubble_text(py::TextView name) {
  const py::Text t = py::strip(name);
  if (k::VOICE_TRANSCRIBE_HINT.found_in(t)) return true;
  if (k::VOICE_DURATION_RE.matches(t)) return true;
  return kLeadingDuration.matches(t);
}

}  // namespace kx::chatlens
