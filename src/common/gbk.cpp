#include "common/gbk.hpp"

#include <iconv.h>

#include <stdexcept>

namespace kx {

namespace {

// One iconv conversion state from GBK to UTF-32 in the machine's order.
class GbkDecoder {
 public:
  GbkDecoder() : cd_(iconv_open("UTF-32LE", "GBK")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("GBK decoder unavailable");
  }
  ~GbkDecoder() { iconv_close(cd_); }
  GbkDecoder(const GbkDecoder&) = delete;
  GbkDecoder& operator=(const GbkDecoder&) = delete;

  // Byte by byte as Python's codec reads GBK: ASCII as is; a lead byte
  // 0x81..0xFE with the next byte as one pair; a pair that does not decode
  // loses its lead byte only; 0x80 and 0xFF are never characters.
  kx::py::Text decode(std::string_view bytes) {
    kx::py::Text out;
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x80) {
        out.push_back(b);
        ++i;
      } else if (b == 0x80 || b == 0xFF || i + 1 == bytes.size()) {
        ++i;
      } else if (const char32_t c = pair(bytes.substr(i, 2))) {
        out.push_back(c);
        i += 2;
      } else {
        ++i;
      }
    }
    return out;
  }

 private:
  // The character of a two-byte sequence, or 0 when it is none.
  char32_t pair(std::string_view two) {
    char in[2] = {two[0], two[1]};
    char* in_ptr = in;
    std::size_t in_left = 2;
    char32_t c = 0;
    char* out_ptr = reinterpret_cast<char*>(&c);
    std::size_t out_left = sizeof c;
    const std::size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return rc == static_cast<std::size_t>(-1) || in_left != 0 ? 0 : c;
  }

  iconv_t cd_;
};

}  // namespace

kx::py::Text decode_gbk_ignoring_errors(std::string_view bytes) {
  GbkDecoder decoder;
  return decoder.decode(bytes);
}

}  // namespace kx
