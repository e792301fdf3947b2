#include "chatlens/borrowed/_is_message_tail_char_as_sender.hpp"

#include "chatlens/intake/text_forms.hpp"

namespace kx::chatlens {

bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items) {
  const Text s = py::strip(sender);
  if (s.size() != 1 || !is_cjk(s[0])) return false;
  const long last = std::min<long>(item_idx, static_cast<long>(items.size())) - 1;
  for (long j = last; j >= 0; --j) {
    const PseudoItem& prev = items[static_cast<std::size_t>(j)];
    if (prev.kind == U"message") return py::endswith(py::rstrip(prev.name), s);
    if (kind_is_any(prev, {U"image", U"video", U"media", U"sender"})) return false;
  }
  return false;
}

}  // namespace kx::chatlens
