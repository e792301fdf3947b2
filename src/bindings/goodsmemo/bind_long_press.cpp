// The long press that enters multi-select.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/long_press.hpp"

namespace kx::goodsmemo::bind {

void bind_long_press(ImplTable& t) {
  t.def("_long_press_control", [](pyb::handle ctrl, Hwnd hwnd, std::optional<double> seconds) {
    return long_press_control(module_env(), *control_in(ctrl), hwnd, seconds);
  });
}

}  // namespace kx::goodsmemo::bind
