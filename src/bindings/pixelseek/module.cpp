// kestrix.pixelseek: screen capture per thread and picture / colour search.
//
// The operations are C++ (in `_native`); the set-up code baked in from
// prelude/ defines the module's records, the captor class and the public
// functions with their exact signatures and defaults, each a thin call into
// `_native`.
#include <string>
#include <string_view>

#include "bindings/pixelseek/natives.hpp"

namespace kx::embedded {
extern const std::string_view pixelseek_prelude;
}

PYBIND11_MODULE(pixelseek, m) {
  namespace bind = kx::pixelseek::bind;
  bind::remember_module(m);
  pybind11::module_ native = m.def_submodule("_native", "Native operations behind kestrix.pixelseek.");
  bind::bind_colour(native);
  bind::bind_status(native);
  bind::bind_backends(native);
  bind::bind_captor(native);
  bind::bind_template(native);
  bind::bind_colour_search(native);
  bind::bind_screen_colour(native);
  bind::bind_short_forms(native);
  pybind11::exec(pybind11::str(std::string(kx::embedded::pixelseek_prelude)), m.attr("__dict__"));
}
