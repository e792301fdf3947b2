// The system clipboard as the automation modules use it: emptied before a
// copy, read as text (Unicode, else the ANSI bytes as GBK), file lists and
// image data. Every function opens and closes the clipboard itself.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.hpp"

namespace kx::deskops {

using kx::platform::Text;

// Holds the clipboard open for a scope; closing failures are ignored.
class OpenClipboard {
 public:
  OpenClipboard();  // throws PlatformError when the clipboard can't be opened
  ~OpenClipboard();
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  void close();

 private:
  bool open_ = true;
};

// Opens, empties and closes the clipboard; errors ignored.
void clear_clipboard();

// With the clipboard open: CF_UNICODETEXT, else CF_TEXT decoded as GBK
// (undecodable bytes dropped), else nothing.
std::optional<Text> clipboard_text_open();

}  // namespace kx::deskops
