#include "chatlens/borrowed/_is_quote_inline_author.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {

bool is_quote_inline_author(py::TextView text, py::TextView item_name) {
  static const py::Regex inline_author{UR"(^@?[A-Za-z\u4e00-\u9fff][\w.\-·]{0,22}\s*:\s*$)"};
  constexpr std::size_t kInlineAuthorMaxLength = 28;
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  if (inline_author.matches(t)) return true;
  if (!py::endswith(t, U":") || t.size() > kInlineAuthorMaxLength) return false;
  const py::Text name = py::strip(py::lstrip(py::rstrip(t, U":"), U"@"));
  return !name.empty() && !item_name.empty() && py::contains(py::lower(item_name), py::lower(name));
}

}  // namespace kx::chatlens
