// kestrix.auto.photostage: the client's image preview window, and pictures
// saved from it through the clipboard.
//
// The operations are C++ (src/photostage); the set-up code baked in from
// prelude/ gives the module its switch, its debug print and the functions
// with their exact signatures, each a thin call into the native module.
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/deskops/module_support.hpp"
#include "bindings/photostage/natives.hpp"
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"

namespace kx::embedded {
extern const std::string_view photostage_prelude;
}

KX_MODULE(photostage, m) {
  namespace kb = kx::photostage::bind;
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  const std::string name = m.attr("__name__").cast<std::string>();
  kx::bind::deskops::route_debug_log(kb::log(), name);
  pyb::module_ native = kx::bind::deskops::native_module(name);
  kb::bind_preview(native);
  pyb::dict ns = m.attr("__dict__");
  ns["_kx_native"] = native;
  kx::bind::deskops::run_prelude(kx::embedded::photostage_prelude, "kestrix/auto/photostage/prelude", ns);
}
