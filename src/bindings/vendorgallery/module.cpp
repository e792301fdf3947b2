// kestrix.miniapp.vendorgallery: one post of a vendor photo-album
// mini-program — download text and counter, the save-dialog loop, the post
// text from the clipboard, GIF suffixes, every album window closed.
//
// The operations are C++ (src/vendorgallery); the set-up code baked in from
// prelude/ imports what the module binds at load (the product-note
// downloader's content-load wait, the image component and the preview
// helpers), defines its constants and debug print and the functions with
// their exact signatures, each a thin call into the native module.
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/deskops/module_support.hpp"
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/log.hpp"

namespace kx::embedded {
extern const std::string_view vendorgallery_prelude;
}

KX_MODULE(vendorgallery, m) {
  namespace kb = kx::vendorgallery::bind;
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  const std::string name = m.attr("__name__").cast<std::string>();
  kx::bind::deskops::route_debug_log(kx::vendorgallery::log(), name);
  pyb::module_ native = kx::bind::deskops::native_module(name);
  kb::bind_windows(native);
  kb::bind_dialog(native);
  kb::bind_harvest(native);
  kb::bind_page(native);
  pyb::dict ns = m.attr("__dict__");
  ns["_kx_native"] = native;
  kx::bind::deskops::run_prelude(kx::embedded::vendorgallery_prelude, "kestrix/miniapp/vendorgallery/prelude", ns);
}
