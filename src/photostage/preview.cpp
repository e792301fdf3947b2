/*
 * Gets the picture shown in the preview window into a file by sending Ctrl+C to the window and
 * saving what then turns up on the clipboard. A copy run locates the window, then for each try
 * clears the clipboard, brings the window to the front, sends the keys and polls until a save
 * settles; the window is closed afterwards whether or not a file was saved. Platform errors in
 * single steps are mostly swallowed, so success is judged by the outcome: a saved path, or a
 * window that has gone.
 */
#include "photostage/preview.hpp"

#include <string>

#include "deskops/clipboard.hpp"
#include "deskops/keys.hpp"
#include "photostage/bmp.hpp"
#include "photostage/media_file.hpp"
#include "photostage/timings.hpp"
#include "platform/uia.hpp"
#include "platform/wait.hpp"

namespace kx::photostage {

namespace kp = kx::platform;
namespace kd = kx::deskops;
namespace t = timings;
using kd::cat;
using kx::py::T;

namespace {

const Text kPreviewClass = T("ImagePreviewWnd");

Text hwnd_text(Hwnd hwnd) { return kd::num(static_cast<long long>(hwnd)); }

// What the clipboard offers now, saved; neither a path nor an error when
// it offers nothing usable (or can't be opened).
MediaSave save_clipboard_now(const fs::path& folder) {
  auto& p = kp::current();
  std::optional<fs::path> source;
  std::optional<std::string> dib;
  {
    // The inner scope ends the clipboard session before any file is read or written, so other
    // programs are not kept waiting during disk work.
    kd::OpenClipboard open;
    if (p.IsClipboardFormatAvailable(kp::CF_HDROP)) {
      if (auto files = p.GetClipboardFiles()) {
        for (const auto& f : *files) {
          fs::path path(kx::py::to_utf8(f));
          std::error_code ec;
          // Folders and missing paths in the list are passed over; the first regular file wins and
          // the rest are ignored.
          if (fs::is_regular_file(path, ec)) {
            source = path;
            break;
          }
        }
      }
    }
    if (!source && p.IsClipboardFormatAvailable(kp::CF_UNICODETEXT)) {
      if (auto text = p.GetClipboardText()) {
        // The outer text is stripped first, then the quotes, so a quoted path with surrounding
        // blanks still resolves.
        fs::path path(kx::py::to_utf8(kx::py::strip(kx::py::strip(*text), T("\""))));
        std::error_code ec;
        if (!path.empty() && fs::is_regular_file(path, ec)) source = path;
      }
    }
    if (!source && p.IsClipboardFormatAvailable(kp::CF_DIB)) dib = p.GetClipboardBytes(kp::CF_DIB);
  }
  const std::string stem = media_stem(p.time());
  // A file takes precedence over image data. If it cannot be read, the result is unsettled and the
  // caller's poll tries again.
  if (source) return copy_as_media(*source, folder, stem);
  if (dib) {
    if (auto picture = picture_file_of_dib(*dib)) return write_as_media(picture->bytes, picture->ext, folder, stem);
  }
  return {};
}

bool gone_after(Hwnd hwnd) { return kd::wait_window_gone(hwnd, t::kGoneWait, t::kGonePoll); }

bool close_by_button(Hwnd hwnd) {
  try {
    auto root = kp::uia::automation().ControlFromHandle(hwnd);
    if (!root) return false;
    for (const char* name : {"关闭", "Close"}) {
      auto button = root->Find(kp::uia::ButtonControl, T(name), t::kCloseButtonDepth);
      if (button && button->Exists(0)) {
        button->Click();
        // Once a button has been clicked its outcome is final here: the other label is not tried,
        // and a window that stays open is left to the next closing method.
        return gone_after(hwnd);
      }
    }
  } catch (...) {
  }
  return false;
}

bool close_by_message(Hwnd hwnd) {
  try {
    kp::current().PostMessage(hwnd, kp::WM_CLOSE, 0, 0);
  } catch (...) {
  }
  // Waits even when posting failed, because the window may be closing for another reason.
  return gone_after(hwnd);
}

bool close_by_alt_f4(Hwnd hwnd) {
  try {
    kd::alt_f4(hwnd, t::kAltF4Settle, t::kAltF4Hold);
  } catch (...) {
  }
  return gone_after(hwnd);
}

}  // namespace

Hwnd find_preview_hwnd() {
  auto& p = kp::current();
  for (Hwnd h : p.EnumWindows()) {
    try {
      // The try sits inside the loop so that a window which fails a query, for instance one
      // destroyed since the enumeration, does not end the search.
      if (p.GetClassName(h) == kPreviewClass && p.IsWindowVisible(h)) return h;
    } catch (const kp::PlatformError&) {
    }
  }
  return 0;
}

Hwnd locate_preview() {
  try {
    if (Hwnd h = kp::current().FindWindow(kPreviewClass, std::nullopt)) return h;
  } catch (const kp::PlatformError&) {
  }
  try {
    return find_preview_hwnd();
  } catch (const kp::PlatformError&) {
    return 0;
  }
}

bool wait_preview_window(double timeout, const DebugLog& log) {
  auto& p = kp::current();
  kp::Deadline deadline(timeout);
  Hwnd hwnd = 0;
  for (;;) {
    hwnd = locate_preview();
    // The deadline is tested after the search, so at least one search is made however short the
    // timeout.
    if (hwnd || deadline.expired()) break;
    kp::pause(t::kPreviewPoll);
  }
  if (!hwnd) {
    log("[ImageHandler] 预览窗口未出现");
    return false;
  }
  Text cls, title;
  try {
    cls = p.GetClassName(hwnd);
    title = p.GetWindowText(hwnd);
  } catch (const kp::PlatformError&) {
  }
  log(cat({T("[ImageHandler] 预览窗口出现: hwnd="), hwnd_text(hwnd), T(", class="), cls, T(", title="), title}));
  // Restoring and raising are attempted separately, so a failure of one does not prevent the
  // other; neither affects the result.
  try {
    p.ShowWindow(hwnd, kp::SW_RESTORE);
  } catch (const kp::PlatformError&) {
  }
  try {
    p.SetForegroundWindow(hwnd);
  } catch (const kp::PlatformError&) {
  }
  return true;
}

void send_ctrl_c() {
  // The chord names no target window, so the caller has to bring the preview to the front first.
  try {
    kd::chord(kp::VK_CONTROL, 'C', t::kCopyKeyHold);
  } catch (const kp::PlatformError&) {
  }
}

std::optional<fs::path> wait_clipboard_save(const fs::path& folder, double timeout, const Text& label,
                                            const DebugLog& log) {
  // A write that failed ends the wait: the disk will not take the file.
  MediaSave saved;
  kp::poll_until(timeout, t::kClipboardPoll, [&] {
    try {
      saved = save_clipboard_now(folder);
    } catch (const kp::PlatformError&) {
      // Resetting drops any earlier result, so the poll cannot settle on something stale.
      saved = {};  // the clipboard is held by someone else: ask again
    }
    return saved.settled();
  });
  if (saved.path) {
    log(cat({T("[ImageHandler] "), label, T(" 剪贴板已保存: "), kx::py::from_utf8(saved.path->string())}));
  } else if (!saved.write_error.empty()) {
    log(cat({T("[ImageHandler] "), label, T(" 剪贴板内容写入失败: "), kx::py::from_utf8(saved.write_error)}));
  } else {
    log(cat({T("[ImageHandler] "), label, T(" 剪贴板未取得文件或图片")}));
  }
  return saved.path;
}

std::optional<fs::path> copy_from_preview_window(const fs::path& folder, const DebugLog& log) {
  const Hwnd hwnd = locate_preview();
  if (!hwnd) {
    log("[ImageHandler] 预览窗口句柄未找到");
    return std::nullopt;
  }
  std::optional<fs::path> saved;
  for (int attempt = 0; attempt < t::kCopyAttempts && !saved; ++attempt) {
    log("[ImageHandler] 预览窗口Ctrl+C复制: 开始");
    // Clearing before the keystroke keeps content copied earlier from being saved as the picture.
    kd::clear_clipboard();
    try {
      kp::current().SetForegroundWindow(hwnd);
    } catch (const kp::PlatformError&) {
    }
    send_ctrl_c();
    kp::pause(t::kAfterCopyKeys);
    // With three tries of a 0.5 s pause and a wait of up to 6 s, a complete failure takes about
    // 19.5 s before closing starts. A failed write ends only the current try.
    saved = wait_clipboard_save(folder, t::kClipboardSaveTimeout, T("Ctrl+C"), log);
  }
  close_preview_window(log);
  if (saved) {
    log(cat({T("[ImageHandler] 预览窗口复制完成: "), kx::py::from_utf8(saved->string())}));
  } else {
    log("[ImageHandler] 预览窗口复制失败: 未获取到路径或图片数据");
  }
  return saved;
}

void close_preview_window(const DebugLog& log) noexcept {
  try {
    const Hwnd hwnd = locate_preview();
    if (!hwnd) return;
    log(cat({T("[ImageHandler] 尝试关闭预览窗口: "), hwnd_text(hwnd)}));
    try {
      kp::current().SetForegroundWindow(hwnd);
    } catch (const kp::PlatformError&) {
    }
    kp::pause(t::kBeforeClose);
    // Each method runs only if the one before did not make the window go, and each may watch for
    // up to a second.
    if (close_by_button(hwnd)) {
      log("[ImageHandler] 预览窗口已关闭(关闭按钮)");
    } else if (close_by_message(hwnd)) {
      log("[ImageHandler] 预览窗口已关闭(WM_CLOSE)");
    } else if (close_by_alt_f4(hwnd)) {
      log("[ImageHandler] 预览窗口已关闭(Alt+F4)");
    }
  } catch (...) {
  }
}

}  // namespace kx::photostage
