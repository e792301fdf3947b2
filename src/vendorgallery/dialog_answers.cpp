/*
 * Operates an open save dialog through key chords, the system clipboard and posted messages. File
 * names travel over the clipboard, whose previous content is lost: reading clears it and copies,
 * while writing fills it, pastes and then uses the reading as its check. After Save, polling tells
 * a closed dialog from a replace prompt. Prompt and cancelled dialog both end in `dismiss`, which
 * tries the button first and WM_CLOSE second.
 */
#include "vendorgallery/dialog_answers.hpp"

#include <optional>
#include <vector>

#include "deskops/clipboard.hpp"
#include "deskops/keys.hpp"
#include "platform/wait.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace kd = kx::deskops;
namespace t = timings;

namespace {

// The window class Windows gives its standard dialog boxes; the save dialog and its prompt share
// it.
const Text kDialogClass = T("#32770");
// The shell's prompt when Save names an existing file.
const std::vector<Text> kReplacePromptTitles = {T("确认另存为"), T("Confirm Save As")};
// Button texts keep the "&" that marks the access key, so the captions must contain it to match.
const std::vector<Text> kNoCaptions = {T("否(&N)"), T("&No")};

bool same_process(Hwnd a, Hwnd b) {
  auto& p = kp::current();
  return p.GetWindowThreadProcessId(a).process_id == p.GetWindowThreadProcessId(b).process_id;
}

// The visible replace prompt of the dialog's program, or 0.
Hwnd find_replace_prompt(Hwnd dialog) {
  auto& p = kp::current();
  for (const Text& title : kReplacePromptTitles) {
    try {
      const Hwnd prompt = p.FindWindow(kDialogClass, title);
      // Another program can show a prompt with the same title, so the owner must match. The dialog
      // itself is excluded because it has the same class.
      if (prompt && prompt != dialog && p.IsWindowVisible(prompt) && same_process(prompt, dialog)) return prompt;
    } catch (const kp::PlatformError&) {
    }
  }
  return 0;
}

bool window_gone(Hwnd hwnd) {
  try {
    return !kp::current().IsWindow(hwnd);
  } catch (const kp::PlatformError&) {
    return true;
  }
}

// The button of `id`, else the first direct child "Button" of one of
// `captions`; 0 when there is none.
Hwnd find_button(Hwnd window, int id, const std::vector<Text>& captions) {
  auto& p = kp::current();
  try {
    // The control id does not depend on the interface language, so it is tried before the
    // captions.
    if (Hwnd button = p.GetDlgItem(window, id)) return button;
  } catch (const kp::PlatformError&) {
  }
  for (const Text& caption : captions) {
    try {
      if (Hwnd button = p.FindWindowEx(window, 0, T("Button"), caption)) return button;
    } catch (const kp::PlatformError&) {
    }
  }
  return 0;
}

// Posts BM_CLICK to the button, else WM_CLOSE to the window; whether the
// window went.
bool dismiss(Hwnd window, int button_id, const std::vector<Text>& captions) {
  auto& p = kp::current();
  try {
    // Posting does not block on a busy dialog. When no button is found nothing is posted, yet the
    // wait below still runs before WM_CLOSE is tried.
    if (Hwnd button = find_button(window, button_id, captions)) p.PostMessage(button, kp::BM_CLICK, 0, 0);
  } catch (const kp::PlatformError&) {
  }
  if (kd::wait_window_gone(window, t::kDismissWait, t::kDismissPoll)) return true;
  try {
    p.PostMessage(window, kp::WM_CLOSE, 0, 0);
  } catch (const kp::PlatformError&) {
  }
  return kd::wait_window_gone(window, t::kDismissWait, t::kDismissPoll);
}

bool put_clipboard_text(const Text& text) {
  try {
    // The clipboard must be open while it is emptied and filled, so this guard has to outlive both
    // calls.
    kd::OpenClipboard open;
    kp::current().EmptyClipboard();
    kp::current().SetClipboardText(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

Text read_file_name(Hwnd dialog) {
  auto& p = kp::current();
  Text name;
  try {
    // Key chords go to whichever window is in front, so a refusal ends the attempt before Ctrl+C
    // can reach another program.
    if (!p.SetForegroundWindow(dialog)) throw kp::PlatformError("SetForegroundWindow refused");
    kp::pause(t::kDialogFront);
    // Without clearing, a Ctrl+C that copied nothing would return stale text. For enter_file_name
    // that would be the very `name` it had just put on the clipboard, and its check would pass
    // regardless of the box.
    kd::clear_clipboard();
    log()("[VendorGallery] 发送 Ctrl+C 获取文件名...");
    kd::chord(kp::VK_CONTROL, 'C', t::kCopyKeyHold);
    kp::pause(t::kAfterCopy);
    try {
      kd::OpenClipboard open;
      name = kd::clipboard_text_open().value_or(Text());
    } catch (const std::exception& error) {
      log()(cat({T("[VendorGallery] 读取剪贴板失败: "), error_text(error)}));
    }
    log()(cat({T("[VendorGallery] 获取到文件名: "), name}));
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 获取文件名失败: "), error_text(error)}));
  }
  return name;
}

bool enter_file_name(Hwnd dialog, const Text& name) {
  try {
    if (!kp::current().SetForegroundWindow(dialog)) return false;
    kp::pause(t::kDialogFront);
    if (!put_clipboard_text(name)) return false;
    // Selecting the old name first makes the paste replace it instead of inserting into it.
    kd::chord(kp::VK_CONTROL, 'A', t::kCopyKeyHold);
    kd::chord(kp::VK_CONTROL, 'V', t::kCopyKeyHold);
    kp::pause(t::kAfterCopy);
  } catch (const std::exception&) {
    return false;
  }
  return read_file_name(dialog) == name;
}

AfterSave await_save(Hwnd dialog) {
  // nullopt: neither yet; 0: the dialog went (saved); else the prompt.
  const auto seen = kp::poll_until(t::kReplacePromptWait, t::kDismissPoll, [&]() -> std::optional<Hwnd> {
    // Zero is wrapped in a filled optional, so it ends the polling as a prompt does; nullopt keeps
    // it going.
    if (window_gone(dialog)) return Hwnd{0};
    if (const Hwnd prompt = find_replace_prompt(dialog)) return prompt;
    return std::nullopt;
  });
  if (!seen) {
    log()("[VendorGallery] 保存后对话框仍未关闭，保存未完成");
    return AfterSave::still_open;
  }
  if (*seen == 0) return AfterSave::saved;
  log()("[VendorGallery] 检测到替换确认框，选择不替换，原文件保留");
  // The outcome of the dismissal is not reported, and the save dialog itself is not closed here;
  // that is left to the caller.
  dismiss(*seen, kp::IDNO, kNoCaptions);
  return AfterSave::replace_declined;
}

void cancel_dialog(Hwnd dialog) {
  if (window_gone(dialog)) return;
  const bool gone = dismiss(dialog, kp::IDCANCEL, {T("取消"), T("Cancel")});
  log()(gone ? T("[VendorGallery] 已取消保存对话框，本文件不记录")
             : T("[VendorGallery] 保存对话框未能取消，本文件不记录"));
}

}  // namespace kx::vendorgallery
