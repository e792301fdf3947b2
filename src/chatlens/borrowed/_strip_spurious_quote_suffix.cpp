/*
 * Runs five end-anchored patterns once each, in list order, over the stripped Name. A Name that is
 * nothing but the quote word comes back empty.
 */
#include "chatlens/borrowed/_strip_spurious_quote_suffix.hpp"

#include <array>

#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex kBracketTail{UR"(\s*引用\s+(?:[\)）(]|\d{1,2}:\d{2})\s+的消息\s*:\s*[\)）(]?\s*$)"};
const py::Regex kLoneQuoteWord{UR"(\s*引用\s*$)"};
// The blank in front is required, so a Name that is only the contact name is kept.
const py::Regex kContactNameTail{UR"(\s+(?:Bertu|Bertl|PoQ|Poq)\s*(?:@?\s*微信)?\s*$)", py::RE_IGNORECASE};
// Takes "ok 引用 5" down to "ok", but a two-letter author does not match.
const py::Regex kShortAuthorTail{UR"(\s*引用\s+(?:[\)）(]|[A-Za-z]|\d{1,2}(?::\d{2})?)\s*$)"};

}  // namespace

py::Text strip_spurious_quote_suffix(py::TextView name) {
  py::Text s = py::strip(name);
  if (s.empty()) return s;
  const std::array<const py::Regex*, 5> removals = {&k::INVALID_QUOTE_TAIL_RE, &kBracketTail, &kLoneQuoteWord,
                                                    &kContactNameTail, &kShortAuthorTail};
  // Stripping after each removal leaves the next pattern a clean end to anchor on.
  for (const py::Regex* re : removals) s = py::strip(re->sub(U"", s));
  return s;
}

}  // namespace kx::chatlens
