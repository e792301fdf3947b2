// Download confirmation, its outcome, and the save through the dialog.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/confirm.hpp"
#include "goodsmemo/timings.hpp"

namespace kx::goodsmemo::bind {

void bind_confirm(ImplTable& t) {
  t.def("_dismiss_100m_limit_dialog", [](Hwnd hwnd) { return dismiss_100m_limit_dialog(module_env(), hwnd); });
  t.def("_wait_post_confirm_download_state", [](Hwnd hwnd, double timeout, double select_page_grace) {
    return std::string(state_word(wait_post_confirm_download_state(module_env(), hwnd, timeout, select_page_grace)));
  });
  // `begin_ts` and `close_miniapp` are accepted for the callers and change
  // nothing: freshness counts from the Save press, and the window stays.
  t.def("_save_zip_from_dialog", [](pyb::handle /*begin_ts*/, pyb::handle /*close_miniapp*/, Hwnd hwnd) {
    return optional_path_out(save_zip_from_dialog(module_env(), hwnd));
  });
  t.def("_confirm_miniapp_download_then_save", [](Hwnd hwnd, pyb::handle /*begin_ts*/,
                                                  pyb::handle /*close_miniapp*/, std::optional<std::string> label) {
    return optional_path_out(confirm_miniapp_download_then_save(module_env(), hwnd, label.value_or(""),
                                                                timing::kBatchSelectPageGrace));
  });
}

}  // namespace kx::goodsmemo::bind
