#include "chatlens/borrowed/_message_text_quality.hpp"


namespace kx::chatlens {

double message_text_quality(py::TextView text) {
  const py::Text s = py::strip(text);
  double cjk = 0.0;
  for (char32_t c : s) cjk += (c >= 0x4E00 && c <= 0x9FFF) ? 1.0 : 0.0;
  return 2.0 * cjk + 0.25 * static_cast<double>(s.size());
}

}  // namespace kx::chatlens
