// The system Save As dialog: finding it, the folder its address bar shows,
// the path the archive will be saved under, and pressing Save. Also the
// user's standard folders that the landing wait searches.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "goodsmemo/env.hpp"
#include "platform/platform.hpp"

namespace kx::goodsmemo {

using Hwnd = kx::platform::Hwnd;

// How the dialog is recognised; the defaults are the system's own texts.
struct SaveAsLook {
  std::vector<Text> titles = {U"Save File", U"保存文件", U"另存为", U"Save As"};
  Text dialog_class = U"#32770";
  Text address_class = U"ToolbarWindow32";
  std::vector<Text> address_prefixes = {U"地址: ", U"Address: "};
  std::vector<Text> save_captions = {U"保存(&S)", U"保存", U"&Save", U"Save"};
  // The line written when the address bar names another real folder.
  std::string restored_line = "地址栏 '{address}' 还原为真实路径: {folder}";
};

// The home folder joined with `parts`.
std::string user_dir(const std::vector<std::string>& parts = {});
// Desktop, Downloads, Documents of the home folder.
std::vector<std::string> common_download_dirs();
// The 13 address-bar display names of the home folders.
DisplayNames default_display_names();

Hwnd peek_save_file_dialog(const SaveAsLook& look = {});
Hwnd wait_save_file_dialog(const Env& env, double timeout, const SaveAsLook& look = {});
std::string extract_dialog_dir(const Env& env, Hwnd dialog, const SaveAsLook& look = {});
bool click_save_button(Hwnd dialog, const SaveAsLook& look = {});

std::string resolve_display_name_to_path(const Env& env, TextView raw_dir);
// The archive's absolute path, or nullopt when there is no usable name.
std::optional<std::string> resolve_saved_zip_path(const Env& env, TextView base_dir, TextView raw_name);

}  // namespace kx::goodsmemo
