// Python's replacement templates for re.sub and Match.expand.  Internal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"

namespace kx::py::detail {

struct TemplatePiece {
  Text literal;   // used when group < 0
  int group = -1;
};

// \1 \g<1> \g<name>, \n and the other escapes, exactly as re parses them:
// a bad template raises std::invalid_argument, an unknown group name
// std::out_of_range (IndexError in Python).
std::vector<TemplatePiece> parse_template(TextView tmpl, int group_count,
                                          const std::vector<std::pair<std::string, int>>& names);

}  // namespace kx::py::detail
