// The download confirmation: pressing it, telling apart what followed (Save
// As dialog, 100 MB notice, select page), one retry, and the save through
// the dialog down to the archive on disk.
#pragma once

#include <optional>
#include <string>

#include "goodsmemo/controls.hpp"

namespace kx::goodsmemo {

enum class PostConfirmState { SaveDialog, Over100m, SelectPage, Timeout };
const char* state_word(PostConfirmState state);

// Closes the over-100 MB notice through its "选择下载" button.
bool dismiss_100m_limit_dialog(const Env& env, Hwnd hwnd);

// A dialog or the notice ends the wait at once; the select page only once
// it has shown for `select_page_grace` seconds (0: at once).
PostConfirmState wait_post_confirm_download_state(const Env& env, Hwnd hwnd, double timeout,
                                                  double select_page_grace = 0.0);
// `expected_path`, when given, receives the path the dialog was told to
// write (nullopt when it could not be worked out), so that a caller can
// tell it from an archive the landing wait found elsewhere.
std::optional<std::string> save_zip_from_dialog(const Env& env, Hwnd hwnd,
                                                std::optional<std::string>* expected_path = nullptr);
std::optional<std::string> confirm_miniapp_download_then_save(const Env& env, Hwnd hwnd, const std::string& label,
                                                              double select_page_grace = 0.0,
                                                              std::optional<std::string>* expected_path = nullptr);

}  // namespace kx::goodsmemo
