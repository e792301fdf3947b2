#include "common/gbk.hpp"

#include <iconv.h>

#include <cerrno>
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

  kx::py::Text decode(std::string_view bytes) {
    kx::py::Text out;
    std::string buffer(bytes);
    char* in = buffer.data();
    std::size_t in_left = buffer.size();
    while (in_left > 0) {
      char32_t chunk[256];
      char* out_ptr = reinterpret_cast<char*>(chunk);
      std::size_t out_left = sizeof chunk;
      const std::size_t rc = iconv(cd_, &in, &in_left, &out_ptr, &out_left);
      out.append(chunk, (sizeof chunk - out_left) / sizeof(char32_t));
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // An invalid or incomplete sequence: drop its first byte, go on.
      ++in;
      --in_left;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

kx::py::Text decode_gbk_ignoring_errors(std::string_view bytes) {
  GbkDecoder decoder;
  return decoder.decode(bytes);
}

}  // namespace kx
