/*
 * Wraps the clipboard and the copy keystroke so that a platform exception never reaches the
 * caller: a failed read comes back as empty text. The calls are meant to run as clear, copy, short
 * wait, read; clearing first keeps older text from passing for the new copy.
 */
#include "goodsmemo/clipboard.hpp"

#include "common/gbk.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace pf = kx::platform;

namespace {

constexpr int kVkC = 67;

}  // namespace

void clear_clipboard_text() {
  auto& p = pf::current();
  try {
    p.OpenClipboard(0);
    p.EmptyClipboard();
    p.CloseClipboard();
  } catch (const std::exception&) {
    // The failure may have come after the open, and a clipboard left open blocks other programs.
    try {
      p.CloseClipboard();
    } catch (const std::exception&) {
    }
  }
}

Text read_clipboard_text() {
  auto& p = pf::current();
  try {
    p.OpenClipboard(0);
    Text text;
    if (p.IsClipboardFormatAvailable(pf::CF_UNICODETEXT)) {
      text = p.GetClipboardText().value_or(Text());
    } else if (p.IsClipboardFormatAvailable(pf::CF_TEXT)) {
      std::string bytes = p.GetClipboardBytes(pf::CF_TEXT).value_or(std::string());
      // The block can be longer than its text, which ends at the first NUL: "a.zip\0xy" becomes
      // "a.zip".
      if (auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
      text = kx::decode_gbk_ignoring_errors(bytes);
    }
    p.CloseClipboard();
    return py::strip(text);
  } catch (const std::exception&) {
    try {
      p.CloseClipboard();
    } catch (const std::exception&) {
    }
    return Text();
  }
}

void send_ctrl_c() {
  auto& p = pf::current();
  try {
    p.keybd_event(pf::VK_CONTROL, 0, 0, 0);
    p.keybd_event(kVkC, 0, 0, 0);
    pf::pause(timing::kCopyKeyHold);
    p.keybd_event(kVkC, 0, pf::KEYEVENTF_KEYUP, 0);
    p.keybd_event(pf::VK_CONTROL, 0, pf::KEYEVENTF_KEYUP, 0);
  } catch (const std::exception&) {
  }
}

}  // namespace kx::goodsmemo
