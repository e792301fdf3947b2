#include "chatlens/borrowed/_is_quote_inline_author.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool is_quote_inline_author(TextView text, TextView item_name) {
  static const py::Regex bare_author(UR"re(^@?[A-Za-z\u4e00-\u9fff][\w.\-·]{0,22}\s*:\s*$)re");
  constexpr std::size_t kMaxAuthorLineLength = 28;
  const Text t = py::strip(text);
  if (t.empty()) return false;
  if (bare_author.matches(t)) return true;
  if (!py::endswith(t, U":") || t.size() > kMaxAuthorLineLength) return false;
  const Text core = py::strip(py::lstrip(py::rstrip(t, U":"), U"@"));
  return !core.empty() && !item_name.empty() && py::contains(py::lower(item_name), py::lower(core));
}

}  // namespace kx::chatlens
