#include "goodsmemo/settings.hpp"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "common/pysem/format.hpp"
#include "common/pysem/text.hpp"

namespace kx::goodsmemo {

namespace {

namespace py = kx::py;

std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(fallback);
}

// A variable's text as code points. An environment of bytes may hold some
// that are no UTF-8: each such byte reads as U+FFFD, so that it turns no
// switch on and makes no number, and the module still loads or names the
// setting it cannot read.
py::Text text_of(const std::string& bytes) {
  try {
    return py::from_utf8(bytes);
  } catch (const std::invalid_argument&) {
  }
  py::Text text;
  for (const unsigned char b : bytes) text.push_back(py::is_ascii(b) ? char32_t{b} : py::kReplacementChar);
  return text;
}

double float_setting(const char* name, const char* fallback) {
  const py::Text text = text_of(env_or(name, fallback));
  const auto value = py::to_float(text);
  if (!value) {
    throw std::invalid_argument(std::string(name) + ": could not convert string to float: " + py::repr_str(text));
  }
  return *value;
}

}  // namespace

bool switch_is_on(const std::string& value) {
  const auto v = py::lower(py::strip(text_of(value)));
  return v == U"1" || v == U"true" || v == U"yes" || v == U"on";
}

Settings settings_from_environment() {
  Settings s;
  s.debug_miniapp = switch_is_on(env_or(kEnvDebugMiniapp, ""));
  s.debug_select = switch_is_on(env_or(kEnvDebugSelect, "0"));
  s.zip_timeout = float_setting(kEnvZipTimeout, "180");
  s.zip_stable_seconds = float_setting(kEnvZipStable, "1.0");
  s.long_press_seconds = float_setting(kEnvLongPress, "3.0");
  return s;
}

}  // namespace kx::goodsmemo
