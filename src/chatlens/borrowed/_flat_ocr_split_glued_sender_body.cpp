#include "chatlens/borrowed/_flat_ocr_split_glued_sender_body.hpp"

#include "chatlens/borrowed/_flat_ocr_is_at_sender_text.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

std::pair<py::Text, py::Text> flat_ocr_split_glued_sender_body(py::TextView text) {
  static const py::Regex glued(U"^(.*?@\\s*微信)\\s*(.+)$");
  const py::Text t = py::strip(text);
  if (t.empty()) return {py::Text(), py::Text()};
  auto m = glued.match(t);
  if (!m) return {t, py::Text()};
  const py::Text sender = py::strip(m->group_or(1, U"")), body = py::strip(m->group_or(2, U""));
  if (sender.empty() || body.empty()) return {t, py::Text()};
  if (flat_ocr_is_at_sender_text(sender)) return {sender, body};
  return {t, py::Text()};
}

}  // namespace kx::chatlens
