// Debug snapshot of the select page.
#include "bindings/common/python_values.hpp"
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/snapshot.hpp"

namespace kx::goodsmemo::bind {

void bind_snapshot(ImplTable& t) {
  t.def("_debug_dump_select_page_controls", [](Hwnd hwnd, pyb::handle step, OptionalControlList controls) {
    // The step label goes through Python's str(), so a number or None works as well as text; a
    // None control list stays nullopt for the core.
    debug_dump_select_page_controls(module_env(), hwnd, kx::bind::utf8_of_str(pyb::str(step), "step"),
                                    optional_controls_in(controls));
  });
}

}  // namespace kx::goodsmemo::bind
