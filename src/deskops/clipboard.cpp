#include "deskops/clipboard.hpp"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace kx::deskops {

namespace kp = kx::platform;

OpenClipboard::OpenClipboard() { kp::current().OpenClipboard(0); }

OpenClipboard::~OpenClipboard() { close(); }

void OpenClipboard::close() {
  if (!open_) return;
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
    if (auto bytes = p.GetClipboardBytes(kp::CF_TEXT)) return decode_gbk(*bytes);
  }
  return std::nullopt;
}

namespace {

// One iconv pass from GBK to UTF-32 that steps over a byte it can't read.
class GbkDecoder {
 public:
  GbkDecoder() : cd_(iconv_open("UTF-32LE", "GBK")) {}
  ~GbkDecoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  GbkDecoder(const GbkDecoder&) = delete;
  GbkDecoder& operator=(const GbkDecoder&) = delete;

  Text decode(const std::string& bytes) {
    Text out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    std::string in = bytes;
    char* src = in.data();
    size_t left = in.size();
    while (left > 0) {
      char32_t buffer[256];
      char* dst = reinterpret_cast<char*>(buffer);
      size_t room = sizeof(buffer);
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      size_t produced = (sizeof(buffer) - room) / sizeof(char32_t);
      out.append(buffer, produced);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        ++src;  // an undecodable or truncated byte: drop it and go on
        --left;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

Text decode_gbk(const std::string& bytes) {
  GbkDecoder decoder;
  return decoder.decode(bytes);
}

}  // namespace kx::deskops
