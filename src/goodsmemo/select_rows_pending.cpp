// Select-page thumbnail, tick, row, long-press and snapshot services whose
// implementations are still to come: each raises, naming itself.
#include <stdexcept>

#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

namespace {
// Marked noreturn so that the functions below need no return value of their own. The exception
// derives from std::exception, so a caller that catches that type swallows it along with ordinary
// control errors.
[[noreturn]] void not_built(const char* name) { throw std::logic_error(std::string(name) + " is not built yet"); }
}  // namespace

std::pair<bool, std::string> is_photo_thumbnail_image(const Env&, platform::uia::Control&, IRect, const Controls&,
                                                      const std::optional<ListBounds>&, bool) {
  not_built("_is_photo_thumbnail_image");
}
// Raising keeps this apart from an empty list, which a caller would read as a page without images.
Controls collect_select_page_media_images(const Env&, Hwnd, const Controls&) {
  not_built("_collect_select_page_media_images");
}
Controls prefilter_checkbox_markers(const Controls&) { not_built("_prefilter_checkbox_markers"); }
// Raises instead of answering false, which would pass for an unticked photo.
bool is_photo_selected_fast(const Env&, platform::uia::Control&, const Controls&) {
  not_built("_is_photo_selected_fast");
}
bool is_selected_checkmark_text(platform::uia::Control&) { not_built("_is_selected_checkmark_text"); }
bool checkmark_aligns_with_image(int, int, int, int) { not_built("_checkmark_aligns_with_image"); }
std::vector<PhotoRow> enumerate_photo_rows(const Env&, Hwnd, const Controls&) { not_built("_enumerate_photo_rows"); }
bool long_press_control(const Env&, platform::uia::Control&, Hwnd, std::optional<double>) {
  not_built("_long_press_control");
}
// Raises like the others although it has no result to give, so calling it is not a silent no-op.
void debug_dump_select_page_controls(const Env&, Hwnd, const std::string&, const std::optional<Controls>&) {
  not_built("_debug_dump_select_page_controls");
}

}  // namespace kx::goodsmemo
