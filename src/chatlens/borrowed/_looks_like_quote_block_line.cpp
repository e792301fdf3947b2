#include "chatlens/borrowed/_looks_like_quote_block_line.hpp"

#include "chatlens/borrowed/_is_quote_inline_author.hpp"
#include "chatlens/senders/quote_lines.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool looks_like_quote_block_line(py::TextView text) {
  static const py::Regex ends_in_colon{UR"([：:]\s*$)"};
  const py::Text t = py::strip(text);
  if (t.empty() || looks_like_standalone_at_message(t)) return false;
  if (is_quote_author_fragment(t) || is_quote_inline_author(t)) return true;
  if (py::startswith(t, U"@") && !py::contains(t, U"微信")) return true;
  return ends_in_colon.found_in(t);
}

}  // namespace kx::chatlens
