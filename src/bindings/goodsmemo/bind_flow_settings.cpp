// The batch picker's settings, read from the environment at load (after
// the module's switches and waits), and the batch size.
#include <cstdlib>

#include "bindings/common/python_values.hpp"
#include "bindings/goodsmemo/bind_flow.hpp"
#include "goodsmemo/flow_settings.hpp"

namespace kx::goodsmemo::bind {

void bind_flow_settings(pyb::dict ns) {
  const FlowSettings s = read_flow_settings([](const std::string& name) -> std::optional<std::string> {
    pyb::object value = pyb::module_::import("os").attr("environ").attr("get")(name);
    if (value.is_none()) return std::nullopt;
    return kx::bind::utf8_of_str(value, name.c_str());
  });
  set_flow_settings(s);
  ns["SELECT_DOWNLOAD_BATCH_SIZE"] = SELECT_DOWNLOAD_BATCH_SIZE;
  ns["SELECT_SCROLL_WHEEL_TIMES"] = s.select_scroll_wheel_times;
  ns["SELECT_SCROLL_INTERVAL"] = s.select_scroll_interval;
  ns["SELECT_SCROLL_WAIT"] = s.select_scroll_wait;
  ns["SELECT_SCROLL_STEP_SLEEP"] = s.select_scroll_step_sleep;
  ns["SELECT_BOTTOM_SAME_READS"] = s.select_bottom_same_reads;
  ns["SELECT_BOTTOM_MEDIA_MARGIN"] = s.select_bottom_media_margin;
}

}  // namespace kx::goodsmemo::bind
