// kestrix.pixelseek: screen capture per thread and picture / colour search.
//
// The operations are C++, registered on a private native module; the set-up
// code baked in from prelude/ defines the module's records, the captor class
// and the public functions with their exact signatures and defaults, each a
// thin call into the native module, which it keeps in a closure.
#include <string>
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/common/opencv_threads.hpp"
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/pixelseek/natives.hpp"

namespace kx::embedded {
extern const std::string_view pixelseek_prelude;
}

namespace {

namespace kb = kx::pixelseek::bind;

pyb::module_ native_operations() {
  pyb::module_ native = kx::bind::native_module("kestrix.pixelseek");
  kb::bind_colour(native);
  kb::bind_status(native);
  kb::bind_backends(native);
  kb::bind_captor(native);
  kb::bind_template(native);
  kb::bind_colour_search(native);
  kb::bind_screen_colour(native);
  kb::bind_short_forms(native);
  return native;
}

}  // namespace

KX_MODULE(pixelseek, m) {
  kx::bind::size_opencv_threads();
  kx::bind::install_desktop_bridge();
  kb::remember_module(m);
  pyb::dict ns = m.attr("__dict__");
  ns["_kx_native"] = native_operations();
  kx::bind::run_prelude(kx::embedded::pixelseek_prelude, "kestrix/pixelseek/prelude", ns);
}
