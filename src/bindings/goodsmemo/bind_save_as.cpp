// The Save As dialog, the user's folders and the archive's expected path.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/save_as.hpp"

namespace kx::goodsmemo::bind {

void bind_save_as(ImplTable& t) {
  // Shares handle_or_none with the wait below, so callers can test the result of either in the
  // same way.
  t.def("_peek_save_file_dialog", []() { return handle_or_none(peek_save_file_dialog()); });
  t.def("_wait_save_file_dialog",
        [](double timeout) { return handle_or_none(wait_save_file_dialog(module_env(), timeout)); });
  t.def("_extract_dialog_dir", [](Hwnd dialog) { return extract_dialog_dir(module_env(), dialog); });
  t.def("_click_save_button", [](Hwnd dialog) { return click_save_button(dialog); });
  t.def("_user_dir", [](const std::vector<std::string>& parts) { return user_dir(parts); });
  t.def("_common_download_dirs", []() { return common_download_dirs(); });
  // None is accepted and becomes an empty text, so the core cannot tell a folder that was not
  // given from an empty one.
  t.def("_resolve_display_name_to_path", [](std::optional<Text> raw_dir) {
    return resolve_display_name_to_path(module_env(), raw_dir.value_or(Text()));
  });
  // Folder and name are defaulted separately: a name with no folder still reaches the core, which
  // decides whether a path can be made of it.
  t.def("_resolve_saved_zip_path", [](std::optional<Text> base_dir, std::optional<Text> raw_name) {
    return optional_path_out(
        resolve_saved_zip_path(module_env(), base_dir.value_or(Text()), raw_name.value_or(Text())));
  });
}

}  // namespace kx::goodsmemo::bind
