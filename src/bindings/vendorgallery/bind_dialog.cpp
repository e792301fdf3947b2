// The Save Image / Save Video dialog.
#include "bindings/vendorgallery/natives.hpp"
#include "bindings/common/checked_call.hpp"
#include "vendorgallery/save_dialog.hpp"

namespace kx::vendorgallery::bind {

void bind_dialog(pyb::module_& m) {
  kx::bind::def_checked(m, "handle_save_image_dialog", [](double timeout) { return handle_save_image_dialog(timeout); });
}

}  // namespace kx::vendorgallery::bind
