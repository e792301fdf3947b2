// kestrix.ui.browser: the client's built-in browser window (ZoBrowser).
//
// The operations are C++, registered on a private native module; the set-up
// code baked in from prelude/ defines the class with its exact signatures,
// each method a thin call into the native module.
#include <string_view>

#include "bindings/browser/natives.hpp"
#include "bindings/common/module_init.hpp"
#include "bindings/uiwindows/python_host.hpp"

namespace kx::embedded {
extern const std::string_view browser_prelude;
}

KX_MODULE(browser, m) {
  namespace kb = kx::uiwindows::bind;
  pyb::module_ native = kb::native_module("kestrix.ui.browser");
  kb::bind_browser(native);
  kb::set_up_window_module(m, native, kx::embedded::browser_prelude, "kestrix/ui/browser/prelude");
}
