/*
 * Finds album windows by visibility, class and title, and closes them by escalating from a close
 * message to ending the owning process. The searches repeat a fresh enumeration until one yields a
 * window or the deadline passes. The bulk close gathers the given handle and the windows found,
 * closes them one by one, then enumerates again and gives leftovers a second round. Between steps
 * `gone` decides whether to escalate, so a step that fails simply leads to the next one.
 */
#include "vendorgallery/album_windows.hpp"

#include <algorithm>

#include "deskops/keys.hpp"
#include "platform/wait.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace t = timings;

namespace {

const Text kAlbumClass = T("Chrome_WidgetWin_0");
const Text kClientClass = T("WeChatMainWndForPC");

Text h_text(Hwnd hwnd) { return num(static_cast<long long>(hwnd)); }

// Window handles are positive; 0 and the negative pseudo-handles
// (HWND_TOPMOST is -1, HWND_MESSAGE -3) name no window to close.
bool names_a_window(Hwnd hwnd) { return hwnd > 0; }

// A gone test: IsWindow false, or the query failing.
bool gone(Hwnd hwnd) {
  // A failing query counts as gone, so escalation stops there instead of going on to end a process
  // for a handle that can't be checked.
  try {
    return !kp::current().IsWindow(hwnd);
  } catch (...) {
    return true;
  }
}

std::vector<Hwnd> unique(std::vector<Hwnd> handles) {
  std::vector<Hwnd> out;
  for (Hwnd h : handles) {
    if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  }
  return out;
}

// Why the owner of `target` must not be ended, or empty when it may.
Text refusal_to_terminate(Hwnd target, std::int64_t pid) {
  auto& p = kp::current();
  // close_vendorgallery_window accepts any live handle, so this is where class and title are
  // demanded before a process is ended. A window that has been hidden meanwhile is refused too,
  // because is_album_window requires visibility.
  if (!is_album_window(target)) return T("窗口已不是相册窗口");
  if (pid == p.GetCurrentProcessId()) return T("窗口属于本进程");
  // The album's window class is not proof of a separate process, so the pid is compared with the
  // owners of the client's main windows; ending a match would take the whole client down. A window
  // whose query fails is skipped, but if the enumeration itself throws, terminate_owner catches it
  // and ends nothing.
  for (Hwnd h : p.EnumWindows()) {
    try {
      if (p.GetClassName(h) == kClientClass && p.GetWindowThreadProcessId(h).process_id == pid)
        return T("窗口属于微信主进程");
    } catch (const kp::PlatformError&) {
    }
  }
  return {};
}

void post_close(Hwnd target) {
  try {
    // Posting only queues the message, so the pause gives the window time to act on it before the
    // caller tests whether it is gone.
    kp::current().PostMessage(target, kp::WM_CLOSE, 0, 0);
    kp::pause(t::kAfterCloseMessage);
  } catch (...) {
  }
}

void press_alt_f4(Hwnd target) {
  try {
    if (kx::deskops::alt_f4(target, t::kAltF4Settle, t::kAltF4Hold)) kp::pause(t::kAfterAltF4);
  } catch (...) {
  }
}

void terminate_owner(Hwnd target) {
  auto& p = kp::current();
  try {
    const auto pid = p.GetWindowThreadProcessId(target).process_id;
    if (pid == 0) return;
    const Text refusal = refusal_to_terminate(target, pid);
    if (!refusal.empty()) {
      log()(cat({T("[VendorGallery] 结束进程失败: "), refusal}));
      return;
    }
    // A pid without a process name goes to the handler below, so it is logged and nothing is
    // terminated.
    const auto name = p.ProcessName(pid);
    if (!name) throw kp::PlatformError("no process found with pid " + std::to_string(pid));
    log()(cat({T("[VendorGallery] 尝试结束进程: PID="), num(static_cast<long long>(pid)), T(", Name="), *name}));
    if (!p.TerminateProcess(pid)) throw kp::PlatformError("process " + std::to_string(pid) + " was not terminated");
    // Termination is asynchronous: the windows can outlive the call for a moment, and the caller's
    // next test would still see them.
    kp::pause(t::kAfterTerminate);
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 结束进程失败: "), error_text(error)}));
  }
}

}  // namespace

const std::vector<Text>& vendorgallery_titles() {
  static const std::vector<Text> titles = {T("微商相册"), T("微购相册"),     T("微购相册Lite"),
                                           T("微购相册lite"), T("种草相册Lite"), T("种草相册lite")};
  return titles;
}

const std::vector<Text>& vendorgallery_titles_lower() {
  static const std::vector<Text> lower = [] {
    std::vector<Text> out;
    for (const auto& title : vendorgallery_titles()) {
      Text l = kx::py::lower(title);
      if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    }
    return out;
  }();
  return lower;
}

bool is_album_window(Hwnd hwnd) {
  auto& p = kp::current();
  if (!p.IsWindowVisible(hwnd)) return false;
  if (p.GetClassName(hwnd) != kAlbumClass) return false;
  const Text title = p.GetWindowText(hwnd);
  const auto& titles = vendorgallery_titles();
  const auto& lower = vendorgallery_titles_lower();
  // Titles are compared whole, so a longer title that merely contains an album name does not
  // match. The lower-cased list admits other spellings: "微购相册LITE" is not among the six titles but
  // folds to "微购相册lite".
  return std::find(titles.begin(), titles.end(), title) != titles.end() ||
         std::find(lower.begin(), lower.end(), kx::py::lower(title)) != lower.end();
}

std::vector<Hwnd> enum_vendorgallery_hwnds() {
  std::vector<Hwnd> found;
  try {
    for (Hwnd h : kp::current().EnumWindows()) {
      try {
        // A window can vanish between the enumeration and its queries; that drops just this
        // window, while the outer handler gives up the whole list.
        if (is_album_window(h)) found.push_back(h);
      } catch (...) {
      }
    }
  } catch (...) {
    return {};
  }
  return found;
}

Hwnd search_vendorgallery_hwnd(double timeout) {
  kp::Deadline deadline(timeout);
  // The deadline is tested before each look, so one that has already expired returns 0 without
  // enumerating.
  while (!deadline.expired()) {
    auto found = enum_vendorgallery_hwnds();
    if (!found.empty()) return found.front();
    kp::pause(t::kWindowPoll);
  }
  return 0;
}

std::vector<Hwnd> search_all_vendorgallery_hwnds(double timeout) {
  kp::Deadline deadline(timeout);
  while (!deadline.expired()) {
    auto found = enum_vendorgallery_hwnds();
    if (!found.empty()) return unique(std::move(found));
    kp::pause(t::kWindowPoll);
  }
  return {};
}

bool close_single_vendorgallery_window(Hwnd target) {
  if (!names_a_window(target)) return false;
  if (gone(target)) return true;
  Text title;
  // The title is wanted for the log alone; when it can't be read, closing goes on with an empty
  // one.
  try {
    title = kp::current().GetWindowText(target);
  } catch (...) {
  }
  log()(cat({T("[VendorGallery] 准备关闭窗口 HWND="), h_text(target), T(", Title='"), title, T("'")}));
  post_close(target);
  if (gone(target)) {
    log()(cat({T("[VendorGallery] 窗口已关闭(WM_CLOSE): HWND="), h_text(target)}));
    return true;
  }
  press_alt_f4(target);
  if (gone(target)) {
    log()(cat({T("[VendorGallery] 窗口已关闭(Alt+F4): HWND="), h_text(target)}));
    return true;
  }
  // This step may refuse or fail without telling the caller, so the test after it decides the
  // result.
  terminate_owner(target);
  if (gone(target)) {
    log()(cat({T("[VendorGallery] 窗口已关闭(进程终止): HWND="), h_text(target)}));
    return true;
  }
  log()(cat({T("[VendorGallery] 警告: 窗口可能未完全关闭: HWND="), h_text(target)}));
  return false;
}

void close_vendorgallery_window(Hwnd hwnd_album, double timeout_search) {
  try {
    std::vector<Hwnd> targets;
    if (names_a_window(hwnd_album)) {
      try {
        // The given handle goes first and needs only to be alive; it is not checked for being an
        // album window.
        if (kp::current().IsWindow(hwnd_album)) targets.push_back(hwnd_album);
      } catch (...) {
      }
    }
    // The search runs even when the given handle is usable, so with no album window open the call
    // waits out the whole `timeout_search`. The given handle usually turns up again here, hence
    // the duplicate check.
    for (Hwnd h : search_all_vendorgallery_hwnds(timeout_search)) {
      if (std::find(targets.begin(), targets.end(), h) == targets.end()) targets.push_back(h);
    }
    if (targets.empty()) {
      log()("[VendorGallery] 未找到需关闭的微商相册窗口");
      return;
    }
    log()(cat({T("[VendorGallery] 共发现 "), num(static_cast<long long>(targets.size())),
               T(" 个相关小程序窗口，开始逐个关闭")}));
    for (Hwnd h : targets) close_single_vendorgallery_window(h);
    // This list, not the results of the single closes, decides on the second round. It also
    // catches album windows opened since the search, but a given handle that is no album window
    // gets no second try.
    auto remaining = enum_vendorgallery_hwnds();
    if (!remaining.empty()) {
      log()(cat({T("[VendorGallery] 仍有 "), num(static_cast<long long>(remaining.size())),
                 T(" 个残留窗口，再次尝试关闭")}));
      for (Hwnd h : remaining) close_single_vendorgallery_window(h);
    } else {
      log()("[VendorGallery] 所有相关小程序窗口已关闭");
    }
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 关闭窗口异常: "), error_text(error)}));
  }
}

}  // namespace kx::vendorgallery
