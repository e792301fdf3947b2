#include "photostage/bmp.hpp"

#include <cstdint>

namespace kx::photostage {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;   // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeaderSize = 40;   // BITMAPINFOHEADER
constexpr std::uint32_t kBitfields = 3;         // BI_BITFIELDS
constexpr std::uint32_t kAlphaBitfields = 6;    // BI_ALPHABITFIELDS

std::uint32_t u32(const std::string& s, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

std::uint16_t u16(const std::string& s, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Bytes between the header and the pixels: the colour table, and the three
// (four) masks a BITMAPINFOHEADER carries before it with bit fields.
std::optional<std::uint32_t> table_size(const std::string& dib, std::uint32_t header) {
  if (header == kCoreHeaderSize) {
    const std::uint16_t bits = u16(dib, 10);
    return bits <= 8 ? (1u << bits) * 3u : 0u;
  }
  if (header < kInfoHeaderSize || dib.size() < kInfoHeaderSize) return std::nullopt;
  const std::uint16_t bits = u16(dib, 14);
  const std::uint32_t compression = u32(dib, 16);
  std::uint32_t colours = u32(dib, 32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  std::uint32_t masks = 0;
  if (header == kInfoHeaderSize && compression == kBitfields) masks = 12;
  if (header == kInfoHeaderSize && compression == kAlphaBitfields) masks = 16;
  return masks + colours * 4u;
}

}  // namespace

std::optional<std::string> bmp_file_of_dib(const std::string& dib) {
  if (dib.size() < 4) return std::nullopt;
  const std::uint32_t header = u32(dib, 0);
  if (header != kCoreHeaderSize && header != kInfoHeaderSize && header != 52 && header != 56 && header != 108 &&
      header != 124)
    return std::nullopt;
  if (dib.size() < header) return std::nullopt;
  auto table = table_size(dib, header);
  if (!table) return std::nullopt;
  std::string file = "BM";
  put32(file, static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
  put32(file, 0);  // two reserved words
  put32(file, kFileHeaderSize + header + *table);
  file += dib;
  return file;
}

}  // namespace kx::photostage
