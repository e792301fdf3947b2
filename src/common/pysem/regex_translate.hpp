// Python re pattern syntax to an equivalent PCRE2 pattern.  Internal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::py::detail {

// Flag bits beyond the public ReFlag values that the translation honours.
inline constexpr int kReAscii = 256;   // RE_ASCII
inline constexpr int kReLocale = 4;    // re.LOCALE, refused for str patterns
inline constexpr int kReUnicode = 32;  // RE_UNICODE

struct Translation {
  std::u32string pcre_pattern;
  int group_count = 0;
  std::vector<std::pair<std::string, int>> names;  // group name (UTF-8) -> number
};

// Parses the pattern with Python's grammar and rules; a pattern that Python
// refuses raises std::invalid_argument with re's message and position.
Translation translate_python_pattern(TextView pattern, int flags);

}  // namespace kx::py::detail
