// Settings of the batch picker read from the environment when the module
// loads, and the fixed batch size.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kx::goodsmemo {

inline constexpr int SELECT_DOWNLOAD_BATCH_SIZE = 20;

struct FlowSettings {
  int select_scroll_wheel_times = 8;        // KESTRIX_SELECT_WHEEL_TIMES
  double select_scroll_interval = 0.05;     // KESTRIX_SELECT_WHEEL_INTERVAL
  double select_scroll_wait = 0.1;          // KESTRIX_SELECT_WHEEL_WAIT
  double select_scroll_step_sleep = 0.2;    // KESTRIX_SELECT_STEP_SLEEP
  int select_bottom_same_reads = 2;         // KESTRIX_SELECT_BOTTOM_READS
  int select_bottom_media_margin = 28;      // KESTRIX_SELECT_BOTTOM_MARGIN
};

// An environment lookup: the variable's text, or nullopt when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// Reads the settings in their order; a text that does not parse (a
// decimal point in an integer setting, an empty text) throws
// std::invalid_argument naming the variable.
FlowSettings read_flow_settings(const EnvLookup& env);

// The settings in force (the defaults until the module sets them at load).
const FlowSettings& flow_settings();
void set_flow_settings(const FlowSettings& settings);

}  // namespace kx::goodsmemo
