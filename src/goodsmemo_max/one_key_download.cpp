/*
 * Drives the page and the Save As dialog by simulated input, then turns the saved file into a
 * path. Each step depends on the one before: the bottom button opens the panel, the panel's button
 * starts the download, and the dialog yields folder and file name before Enter confirms it. Input
 * errors are mostly swallowed, so progress is judged by what shows up next: the panel, the dialog,
 * the file on disk. If the expected path does not appear in time, a search of the download folders
 * is the last resort.
 */
#include "goodsmemo_max/one_key_download.hpp"

#include <algorithm>
#include <filesystem>

#include "deskops/keys.hpp"
#include "goodsmemo/clipboard.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/named_click.hpp"
#include "goodsmemo/restart_close.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/select_frame.hpp"
#include "goodsmemo_max/archive_wait.hpp"
#include "goodsmemo_max/timings.hpp"
#include "goodsmemo_max/variant.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo_max {

namespace fs = std::filesystem;
namespace gm = kx::goodsmemo;
namespace kp = kx::platform;
namespace t = timings;
using kp::uia::ControlPtr;

namespace {

const gm::Names kBottomNames = {U"下载"};
const gm::Names kPanelNames = {U"一键下载文案和图片"};

// (top, left) of a control; unreadable ones last.
std::pair<int, int> sort_key(const ControlPtr& control) {
  try {
    const kx::IRect r = control->BoundingRectangle();
    return {r.y1, r.x1};
  } catch (const std::exception&) {
    // Larger than real screen coordinates, so such a control is tried after those with a known
    // place.
    return {limits::kUnreadableTop, limits::kUnreadableTop};
  }
}

// Brings the dialog to the front and pauses; a refusal skips the pause.
void bring_front(Hwnd dialog, double settle) {
  try {
    if (kp::current().SetForegroundWindow(dialog)) kp::pause(settle);
  } catch (const std::exception&) {
  }
}

}  // namespace

// Success means only that the call did not throw, not that the page reacted, so callers have to
// check the effect themselves. Each fallback runs only after the one before it threw or, for
// Invoke, is not supported.
bool try_click(const ControlPtr& control) {
  try {
    control->Click();
    return true;
  } catch (const std::exception&) {
  }
  try {
    control->DoubleClick();
    return true;
  } catch (const std::exception&) {
  }
  try {
    if (control->HasInvoke()) {
      control->Invoke();
      return true;
    }
  } catch (const std::exception&) {
  }
  try {
    control->SetFocus();
    control->SendKeys(U"{Enter}");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void send_enter() {
  try {
    kx::deskops::tap(kp::VK_RETURN, t::kEnterHold);
  } catch (const std::exception&) {
  }
}

bool click_bottom_download(const Env& env, Hwnd hwnd, double timeout) {
  // The two waits add up: with a timeout of 20 s the window gets up to 15 s to be ready, then the
  // button search gets its own 20 s.
  if (!gm::wait_window_ready(env, hwnd, std::min(timeout, t::kBottomReadyCap))) return false;
  auto candidates = gm::wait_target_control(env, hwnd, kBottomNames, timeout, false);
  if (candidates.empty()) return false;
  std::vector<std::pair<std::pair<int, int>, ControlPtr>> keyed;
  for (const auto& c : candidates) keyed.emplace_back(sort_key(c), c);
  // Compares the position alone. Tops of 640 and 900 put 640 first, the left edge settles equal
  // tops, and full ties keep the order in which they were found.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, control] : keyed) {
    try {
      env.log.d("尝试点击'下载'按钮: rect=" + gm::rect_bare_text(control->BoundingRectangle()));
    } catch (const std::exception&) {
    }
    if (!try_click(control)) continue;
    kp::pause(t::kAfterBottomClick);
    // Several controls can carry this name, so the panel's button showing up is the proof that the
    // right one was hit.
    if (!gm::find_clickable_controls(hwnd, kPanelNames).empty()) {
      env.log.d("'下载'按钮点击成功，已检测到下载面板");
      return true;
    }
    env.log.d("点击后未检测到面板，尝试下一个候选...");
  }
  env.log.d("所有'下载'候选均未触发下载面板");
  return false;
}

bool click_one_key_download(const Env& env, Hwnd hwnd, double timeout) {
  auto candidates = gm::wait_target_control(env, hwnd, kPanelNames, timeout, false);
  if (candidates.empty()) return false;
  for (const auto& control : candidates) {
    try {
      env.log.d("点击'一键下载文案和图片': rect=" + gm::rect_bare_text(control->BoundingRectangle()));
    } catch (const std::exception&) {
    }
    // The first click without an error ends the loop; whether it worked shows when the caller
    // waits for the save dialog.
    if (try_click(control)) {
      kp::pause(t::kAfterPanelClick);
      return true;
    }
  }
  env.log.d("点击'一键下载文案和图片'失败");
  return false;
}

std::optional<std::string> download_zip_via_dialog(const Env& env, Hwnd hwnd) {
  // Taken before the first click, so a file written during this run passes the freshness test and
  // older ones fail it.
  const double start = kp::now();
  if (!click_bottom_download(env, hwnd, t::kBottomClickTimeout)) {
    env.log.d("未能触发下载面板");
    return std::nullopt;
  }
  if (!click_one_key_download(env, hwnd, t::kPanelClickTimeout)) {
    env.log.d("未能点击'一键下载文案和图片'");
    return std::nullopt;
  }
  const Hwnd dialog = gm::wait_save_file_dialog(env, t::kSaveDialogTimeout, save_as_look());
  env.log.d("检测到保存对话框 HWND=" + (dialog ? std::to_string(dialog) : std::string("None")));
  if (!dialog) {
    env.log.d("等待保存对话框超时");
    return std::nullopt;
  }
  // The copy below names no window, so the dialog has to be in front to receive it.
  bring_front(dialog, t::kAfterDialogFront);
  const std::string folder = gm::extract_dialog_dir(env, dialog, save_as_look());
  // Emptied first, so that a copy which fails does not leave older clipboard text to be read as
  // the file name.
  gm::clear_clipboard_text();
  gm::send_ctrl_c();
  kp::pause(t::kAfterCopy);
  const gm::Text name = gm::read_clipboard_text();
  env.log.d("默认文件名(剪贴板)='" + kx::py::to_utf8(name) + "', 目录='" + folder + "'");
  const auto expected = gm::resolve_saved_zip_path(env, kx::py::from_utf8(folder), name);
  bring_front(dialog, t::kAfterDialogFrontAgain);
  // Enter goes to whichever window has the focus, so it is sent only once the dialog is confirmed
  // in front. Without it the flow still goes on to the disk checks.
  if (kx::deskops::is_foreground(dialog)) {
    send_enter();
    kp::pause(t::kAfterEnter);
  } else {
    env.log.d("保存对话框不在前台，未发送回车");
  }
  try {
    // The page is no longer needed once the dialog has been dealt with, and a failed close must
    // not cost the archive.
    gm::close_miniapp_window(env, hwnd, t::kCloseTimeout, close_style(env));
  } catch (const std::exception&) {
  }
  if (expected && wait_path_exists(*expected, env.settings.zip_timeout, start)) {
    env.log.d("已确认保存任务，等待后台下载完成: " + *expected);
    return expected;
  }
  // Without an expected path the name is empty, which makes the search go straight to the newest
  // archive since `start`.
  const gm::Text file_name = expected ? kx::py::from_utf8(fs::path(*expected).filename().string()) : gm::Text();
  std::optional<std::vector<std::string>> extra;
  if (!folder.empty()) extra = std::vector<std::string>{folder};
  const auto found = find_zip_by_name_in_common_dirs(env, file_name, start, extra);
  std::error_code ec;
  // The error_code form reports a failed check as false instead of throwing.
  if (found && fs::exists(*found, ec)) {
    env.log.d("使用Fallback Zip文件: " + *found);
    return found;
  }
  env.log.d("兜底搜索未找到 zip 文件");
  return std::nullopt;
}

}  // namespace kx::goodsmemo_max
