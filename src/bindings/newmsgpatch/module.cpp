// kestrix.auto.newmsgpatch: run-time patches on the host's chat objects so
// that polling delivers each new friend message once, by its position.
//
// The operations are C++, registered on a private native module; the set-up
// code baked in from prelude/ holds the module's state, its public and
// private functions with their exact signatures, and the factories of the
// replacement methods, each a thin call into the native module.
#include <exception>
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/newmsgpatch/host_chat.hpp"
#include "bindings/newmsgpatch/natives.hpp"

namespace kx::embedded {
extern const std::string_view newmsgpatch_prelude;
}

namespace {

namespace kb = kx::newmsgpatch::bind;

pyb::module_ native_operations() {
  pyb::module_ native = kx::bind::native_module("kestrix.auto.newmsgpatch");
  kb::bind_delivery(native);
  kb::bind_callbacks(native);
  kb::bind_patches(native);
  kb::bind_listener(native);
  kb::bind_stdio(native);
  return native;
}

// A host operation's own error reaches the caller unchanged.
void translate_host_failures(std::exception_ptr failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (kb::PyHostFailure& f) {
    f.error.restore();
  }
}

}  // namespace

KX_MODULE(newmsgpatch, m) {
  pyb::register_local_exception_translator(&translate_host_failures);
  kb::remember_module(m);
  pyb::dict ns = m.attr("__dict__");
  ns["_kx_native"] = native_operations();
  kx::bind::run_prelude(kx::embedded::newmsgpatch_prelude, "kestrix/auto/newmsgpatch/prelude", ns);
}
