#include "vendorgallery/save_dialog.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "deskops/clipboard.hpp"
#include "deskops/keys.hpp"
#include "goodsmemo/save_as.hpp"
#include "platform/wait.hpp"
#include "vendorgallery/dialog_answers.hpp"
#include "vendorgallery/free_name.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace kd = kx::deskops;
namespace t = timings;
using kp::Hwnd;
namespace fs = std::filesystem;

namespace {

const Text kDialogClass = T("#32770");
const Text kAddressPrefix = T("地址: ");

Hwnd find_dialog(double timeout) {
  auto& p = kp::current();
  kp::Deadline deadline(timeout);
  while (!deadline.expired()) {
    try {
      Hwnd h = p.FindWindow(kDialogClass, T("Save Image"));
      if (!h) h = p.FindWindow(kDialogClass, T("Save Video"));
      if (h && p.IsWindowVisible(h)) return h;
    } catch (...) {
    }
    kp::pause(t::kDialogPoll);
  }
  return 0;
}

Text rect_text(const kx::IRect& r) {
  return cat({T("("), num(static_cast<long long>(r.x1)), T(", "), num(static_cast<long long>(r.y1)), T(", "),
              num(static_cast<long long>(r.x2)), T(", "), num(static_cast<long long>(r.y2)), T(")")});
}

void dump_children(Hwnd dialog) {
  auto& p = kp::current();
  log()("[DEBUG-DLG] 开始枚举对话框子控件:");
  try {
    for (Hwnd child : p.EnumChildWindows(dialog)) {
      try {
        log()(cat({T("[DEBUG-DLG] HWND="), num(static_cast<long long>(child)), T(" Class='"), p.GetClassName(child),
                   T("' ID="), num(static_cast<long long>(p.GetDlgCtrlID(child))), T(" Title='"),
                   p.GetWindowText(child), T("' Rect="), rect_text(p.GetWindowRect(child))}));
      } catch (...) {
      }
    }
  } catch (const std::exception& error) {
    log()(cat({T("[DEBUG-DLG] 枚举子控件失败: "), error_text(error)}));
  }
  log()("[DEBUG-DLG] 枚举结束");
}

// The note downloader's display-name table of the home folder as it is now,
// read back without its logs.
kx::goodsmemo::Env folder_names() {
  kx::goodsmemo::Env env;
  env.display_names = kx::goodsmemo::default_display_names();
  return env;
}

// The folder of the address bar, its display name read back as the real
// folder; the Desktop when there is none.
Text read_folder(Hwnd dialog) {
  auto& p = kp::current();
  const Text desktop = kx::py::from_utf8(kx::goodsmemo::user_dir({"Desktop"}));
  try {
    Text shown;
    for (Hwnd child : p.EnumChildWindows(dialog)) {
      if (p.GetClassName(child) != T("ToolbarWindow32")) continue;
      const Text text = p.GetWindowText(child);
      if (!kx::py::startswith(text, kAddressPrefix)) continue;
      shown = kx::py::strip(kx::py::replace(text, kAddressPrefix, T("")));
      log()(cat({T("[VendorGallery] 从 Toolbar 获取到路径: "), shown}));
      break;
    }
    if (shown.empty()) {
      log()(cat({T("[VendorGallery] 未获取到路径，使用默认: "), desktop}));
      return desktop;
    }
    const Text folder = kx::py::from_utf8(kx::goodsmemo::resolve_display_name_to_path(folder_names(), shown));
    if (folder != shown) log()(cat({T("[VendorGallery] 地址栏显示名 '"), shown, T("' 还原为真实路径: "), folder}));
    return folder;
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 获取路径失败: "), error_text(error)}));
    return desktop;
  }
}

// The control with id 1; a missing id reads as none.
Hwnd save_button_by_id(Hwnd dialog) {
  try {
    return kp::current().GetDlgItem(dialog, 1);
  } catch (const kp::PlatformError&) {
    return 0;
  }
}

void press_save(Hwnd dialog) {
  auto& p = kp::current();
  try {
    Hwnd button = save_button_by_id(dialog);
    if (button) {
      log()(cat({T("[VendorGallery] 找到保存按钮(ID=1), HWND="), num(static_cast<long long>(button)),
                 T(", 准备点击...")}));
    } else {
      log()("[VendorGallery] ID=1 未找到，尝试查找 Title='保存(&S)'");
      button = p.FindWindowEx(dialog, 0, T("Button"), T("保存(&S)"));
      if (!button) {
        log()("[VendorGallery] 未找到保存按钮");
        return;
      }
      log()(cat({T("[VendorGallery] 通过 Title 找到保存按钮, HWND="), num(static_cast<long long>(button)),
                 T(", 准备点击...")}));
    }
    p.PostMessage(button, kp::BM_CLICK, 0, 0);
    kp::pause(t::kAfterSave);
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 点击保存按钮失败: "), error_text(error)}));
  }
}

fs::path path_in(const Text& folder, const Text& name) {
  return fs::path(kx::py::to_utf8(folder)) / kx::py::to_utf8(name);
}

Text from_path(const fs::path& path) { return kx::py::from_utf8(path.string()); }

std::int64_t clipboard_sequence() {
  try {
    return kp::current().GetClipboardSequenceNumber();
  } catch (const kp::PlatformError&) {
    return 0;
  }
}

// The name the file went under (empty when none), and the clipboard's
// sequence number right before Save.
struct SavedName {
  Text text;
  std::int64_t clipboard_sequence = 0;
};

// The proposed name as the file will be stored: a bare name in the folder
// (no folders, drive or stream; no trailing dots or spaces, which Windows
// would drop) in its safe form (no character Windows refuses, not too long
// for the disk), put into the dialog when it differs; nullopt when nothing
// of it is left or the dialog would not take it.
std::optional<Text> bare_name_in_dialog(Hwnd dialog, const Text& name) {
  const Text in_folder = kx::files::bare_file_name(name);
  const Text bare = kx::files::safe_file_name(in_folder);
  if (bare == name) return name;
  if (bare.empty()) {
    log()(cat({T("[VendorGallery] 文件名不可用，不保存: "), name}));
    return std::nullopt;
  }
  log()(cat({in_folder == name ? T("[VendorGallery] 文件名含系统不允许的字符或过长，改用文件名: ")
                               : T("[VendorGallery] 文件名含路径或结尾的点、空格，改用文件名: "),
             bare}));
  if (!enter_file_name(dialog, bare)) return std::nullopt;
  return bare;
}

// Presses Save so that no file is ever replaced and every file lands in
// the folder under a name Windows keeps: the proposed name is first
// reduced to a bare name; one that is taken in `folder`, or names a device,
// is changed in the dialog to the first free "<stem>_N<ext>"; a replace
// prompt that still comes (the name was taken after all) is declined and
// the next free name tried. When the dialog will not take a name, the
// tries run out, or Save leaves the dialog open, it is cancelled and
// nothing is recorded.
SavedName save_without_replacing(Hwnd dialog, const Text& folder, const Text& proposed) {
  SavedName saved;
  std::optional<Text> name = bare_name_in_dialog(dialog, proposed);
  bool must_rename = false;
  for (int attempt = 0; name && attempt < limits::kSaveTries; ++attempt) {
    if (!name->empty() && (must_rename || !name_free(path_in(folder, *name)))) {
      const fs::path free = first_free_sibling(path_in(folder, *name), must_rename ? 1 : 0);
      if (free.empty()) break;
      const Text free_name = from_path(free.filename());
      log()(cat({kx::files::is_reserved_device_name(*name) ? T("[VendorGallery] 文件名为系统保留设备名，改用文件名: ")
                                                           : T("[VendorGallery] 文件已存在，不覆盖，改用文件名: "),
                 free_name}));
      if (!enter_file_name(dialog, free_name)) break;
      name = free_name;
    }
    saved.clipboard_sequence = clipboard_sequence();
    press_save(dialog);
    const AfterSave after = await_save(dialog);
    if (after == AfterSave::saved) {
      saved.text = *name;
      return saved;
    }
    if (after == AfterSave::still_open || name->empty()) break;
    must_rename = true;
  }
  cancel_dialog(dialog);
  saved.clipboard_sequence = clipboard_sequence();
  return saved;
}

}  // namespace

std::optional<Text> handle_save_image_dialog(double timeout) { return save_through_dialog(timeout).path; }

DialogSave save_through_dialog(double timeout) {
  const Hwnd dialog = find_dialog(timeout);
  if (!dialog) {
    log()("[VendorGallery] 未检测到'Save Image'或'Save Video'对话框");
    return {};
  }
  log()(cat({T("[VendorGallery] 检测到保存对话框, HWND="), num(static_cast<long long>(dialog))}));
  dump_children(dialog);
  const Text folder = read_folder(dialog);
  const auto name = save_without_replacing(dialog, folder, read_file_name(dialog));
  DialogSave result;
  result.clipboard_sequence = name.clipboard_sequence;
  if (name.text.empty()) return result;
  const Text path = from_path(path_in(folder, name.text));
  log()(cat({T("[VendorGallery] 图片保存路径: "), path}));
  result.path = path;
  return result;
}

}  // namespace kx::vendorgallery
