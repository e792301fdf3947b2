/*
 * Moves the @ behind a short name to its front, matching on a copy without white space.
 */
#include "chatlens/borrowed/_fix_at_mention_ocr_order.hpp"

#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

const py::Regex& space_runs() { static const py::Regex re(U"\\s+"); return re; }
const py::Regex& name_then_at() { static const py::Regex re(U"^([\u4e00-\u9fffA-Za-z0-9\\-·]{1,16})@$"); return re; }

}  // namespace

py::Text fix_at_mention_ocr_order(py::TextView text) {
  const py::Text s = space_runs().sub(U"", py::strip(text));
  if (s.empty()) return s;
  if (auto m = name_then_at().match(s)) return U"@" + m->group_or(1, U"");
  // Other text keeps its inner blanks, whereas "ab c @" matches as "abc@" and becomes "@abc".
  return py::strip(text);
}

}  // namespace kx::chatlens
