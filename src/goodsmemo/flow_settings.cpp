#include "goodsmemo/flow_settings.hpp"

#include <cstdint>
#include <stdexcept>

#include "common/pysem/text.hpp"

namespace kx::goodsmemo {

namespace {

FlowSettings g_settings;

std::string text_of(const EnvLookup& env, const std::string& name, const char* fallback) {
  return env(name).value_or(fallback);
}

// Does `text` read as a whole number of any size: decimal digits (single
// underscores between them), a sign before them, white space around?
bool is_whole_number(py::TextView text) {
  const py::Text t = py::strip(text);
  std::size_t i = !t.empty() && (t[0] == U'+' || t[0] == U'-') ? 1 : 0;
  if (i == t.size()) return false;
  for (bool after_digit = false; i < t.size(); ++i) {
    if (py::is_decimal(t[i])) {
      after_digit = true;
    } else if (t[i] == U'_' && after_digit && i + 1 < t.size()) {
      after_digit = false;
    } else {
      return false;
    }
  }
  return true;
}

// int(text) as Python reads it: decimal, surrounding white space allowed;
// a number beyond a C int is refused as out of range.
int integer_setting(const EnvLookup& env, const std::string& name, const char* fallback) {
  const std::string text = text_of(env, name, fallback);
  const py::Text digits = py::from_utf8(text);
  std::optional<long long> value;
  try {
    value = py::to_int(digits);
  } catch (const std::overflow_error&) {  // beyond 64 bits: out of range below
  }
  if (value ? *value < INT32_MIN || *value > INT32_MAX : is_whole_number(digits)) {
    throw std::invalid_argument(name + ": " + py::to_utf8(py::strip(digits)) + " is out of range (" +
                                std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) + ")");
  }
  if (!value) throw std::invalid_argument(name + ": invalid literal for int() with base 10: '" + text + "'");
  return static_cast<int>(*value);
}

// float(text) as Python reads it.
double float_setting(const EnvLookup& env, const std::string& name, const char* fallback) {
  const std::string text = text_of(env, name, fallback);
  const std::optional<double> value = py::to_float(py::from_utf8(text));
  if (!value) throw std::invalid_argument(name + ": could not convert string to float: '" + text + "'");
  return *value;
}

}  // namespace

FlowSettings read_flow_settings(const EnvLookup& env) {
  FlowSettings s;
  s.select_scroll_wheel_times = integer_setting(env, "KESTRIX_SELECT_WHEEL_TIMES", "8");
  s.select_scroll_interval = float_setting(env, "KESTRIX_SELECT_WHEEL_INTERVAL", "0.05");
  s.select_scroll_wait = float_setting(env, "KESTRIX_SELECT_WHEEL_WAIT", "0.1");
  s.select_scroll_step_sleep = float_setting(env, "KESTRIX_SELECT_STEP_SLEEP", "0.2");
  s.select_bottom_same_reads = integer_setting(env, "KESTRIX_SELECT_BOTTOM_READS", "2");
  s.select_bottom_media_margin = integer_setting(env, "KESTRIX_SELECT_BOTTOM_MARGIN", "28");
  return s;
}

const FlowSettings& flow_settings() { return g_settings; }
void set_flow_settings(const FlowSettings& settings) { g_settings = settings; }

}  // namespace kx::goodsmemo
