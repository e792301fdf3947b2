// The control tree and the readiness waits.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/controls.hpp"

namespace kx::goodsmemo::bind {

void bind_control_waits(ImplTable& t) {
  // None gives an empty list without a lookup. The test is on the optional and not on the handle,
  // so 0 still reaches get_controls.
  t.def("_get_controls", [](std::optional<Hwnd> hwnd) {
    return !hwnd ? pyb::list() : controls_out(get_controls(*hwnd));
  });
  t.def("_get_controls_safe", [](Hwnd hwnd, int retries) {
    return controls_out(get_controls_safe(module_env(), hwnd, retries));
  });
  // None is False at once, while 0 fills the optional and is judged by window_valid.
  t.def("_window_valid", [](std::optional<Hwnd> hwnd) { return hwnd && window_valid(*hwnd); });
  t.def("_collect_state_signature", [](Hwnd hwnd) { return collect_state_signature(hwnd); });
  // The environment is asked for at each call, not captured when the function is bound.
  t.def("_wait_window_ready", [](Hwnd hwnd, double timeout) {
    return wait_window_ready(module_env(), hwnd, timeout);
  });
  t.def("_wait_controls_ready", [](Hwnd hwnd, double timeout, int min_controls) {
    return wait_controls_ready(module_env(), hwnd, timeout, min_controls);
  });
}

}  // namespace kx::goodsmemo::bind
