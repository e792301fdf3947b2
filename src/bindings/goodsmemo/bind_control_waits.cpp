// The control tree and the readiness waits.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/controls.hpp"

namespace kx::goodsmemo::bind {

void bind_control_waits(ImplTable& t) {
  t.def("_get_controls", [](pyb::handle hwnd) {
    return hwnd.is_none() ? pyb::list() : controls_out(get_controls(hwnd.cast<Hwnd>()));
  });
  t.def("_get_controls_safe", [](pyb::handle hwnd, int retries) {
    return controls_out(get_controls_safe(module_env(), handle_in(hwnd), retries));
  });
  t.def("_window_valid", [](pyb::handle hwnd) { return !hwnd.is_none() && window_valid(hwnd.cast<Hwnd>()); });
  t.def("_collect_state_signature", [](Hwnd hwnd) { return collect_state_signature(hwnd); });
  t.def("_wait_window_ready", [](pyb::handle hwnd, double timeout) {
    return wait_window_ready(module_env(), handle_in(hwnd), timeout);
  });
  t.def("_wait_controls_ready", [](pyb::handle hwnd, double timeout, int min_controls) {
    return wait_controls_ready(module_env(), handle_in(hwnd), timeout, min_controls);
  });
}

}  // namespace kx::goodsmemo::bind
