// The Save Image / Save Video dialog.
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/save_dialog.hpp"

namespace kx::vendorgallery::bind {

void bind_dialog(pyb::module_& m) {
  m.def("handle_save_image_dialog", [](double timeout) { return handle_save_image_dialog(timeout); });
}

}  // namespace kx::vendorgallery::bind
