#include "goodsmemo/settings.hpp"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "common/pysem/format.hpp"
#include "common/pysem/text.hpp"

namespace kx::goodsmemo {

namespace {

std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(fallback);
}

double float_setting(const char* name, const char* fallback) {
  const std::string text = env_or(name, fallback);
  const auto value = kx::py::to_float(kx::py::from_utf8(text));
  if (!value) {
    throw std::invalid_argument("could not convert string to float: " + kx::py::repr_str(kx::py::from_utf8(text)));
  }
  return *value;
}

}  // namespace

bool switch_is_on(const std::string& value) {
  const auto v = kx::py::lower(kx::py::strip(kx::py::from_utf8(value)));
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
