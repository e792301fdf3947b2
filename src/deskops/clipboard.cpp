/*
 * Guards the platform clipboard with a scope object, empties it, and reads its text;
 * clipboard_text_open opens nothing itself, so its caller must hold an OpenClipboard.
 */
#include "deskops/clipboard.hpp"

#include "common/gbk.hpp"

namespace kx::deskops {

namespace kp = kx::platform;

OpenClipboard::OpenClipboard() { kp::current().OpenClipboard(0); }

OpenClipboard::~OpenClipboard() { close(); }

void OpenClipboard::close() {
  if (!open_) return;
  // Cleared before the call, so the destructor doesn't close again after an explicit close, even
  // one that failed.
  open_ = false;
  try {
    kp::current().CloseClipboard();
  } catch (...) {
  }
}

void clear_clipboard() {
  try {
    OpenClipboard open;
    kp::current().EmptyClipboard();
  } catch (...) {
  }
}

std::optional<Text> clipboard_text_open() {
  auto& p = kp::current();
  if (p.IsClipboardFormatAvailable(kp::CF_UNICODETEXT)) {
    if (auto text = p.GetClipboardText()) return text;
  }
  if (p.IsClipboardFormatAvailable(kp::CF_TEXT)) {
    if (auto bytes = p.GetClipboardBytes(kp::CF_TEXT)) return kx::decode_gbk_ignoring_errors(*bytes);
  }
  return std::nullopt;
}

}  // namespace kx::deskops
