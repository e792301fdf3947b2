// kestrix.ui.moment: the client's Moments window (MomentsWnd) and one post
// of its feed (Moments).
//
// The operations are C++, registered on a private native module; the set-up
// code baked in from prelude/ defines the two classes (subclasses of the
// host's BaseUISubWnd) with their exact signatures, each method a thin call
// into the native module, which it keeps in a closure.
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/moment/natives.hpp"
#include "bindings/uiwindows/python_host.hpp"

namespace kx::embedded {
extern const std::string_view moment_prelude;
}

KX_MODULE(moment, m) {
  namespace kb = kx::uiwindows::bind;
  pyb::module_ native = kb::native_module("kestrix.ui.moment");
  kb::bind_window(native);
  kb::bind_post(native);
  kb::set_up_window_module(m, native, kx::embedded::moment_prelude, "kestrix/ui/moment/prelude");
}
