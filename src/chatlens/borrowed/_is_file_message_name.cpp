#include "chatlens/borrowed/_is_file_message_name.hpp"

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

bool is_file_message_name(py::TextView name) {
  const py::Text t = py::strip(name);
  if (k::FILE_EXT_RE.found_in(t)) return true;
  return looks_like_filename(t);
}

}  // namespace kx::chatlens
