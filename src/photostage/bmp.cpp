#include "photostage/bmp.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "photostage/embedded_picture.hpp"

namespace kx::photostage {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;   // BITMAPCOREHEADER
constexpr std::uint32_t kInfoHeaderSize = 40;   // BITMAPINFOHEADER
constexpr std::uint32_t kV2HeaderSize = 52;     // with the RGB masks
constexpr std::uint32_t kV3HeaderSize = 56;     // with the alpha mask too
constexpr std::uint32_t kV4HeaderSize = 108;    // BITMAPV4HEADER
constexpr std::uint32_t kV5HeaderSize = 124;    // BITMAPV5HEADER
constexpr std::uint32_t kRgb = 0;               // BI_RGB
constexpr std::uint32_t kRle8 = 1;              // BI_RLE8
constexpr std::uint32_t kRle4 = 2;              // BI_RLE4
constexpr std::uint32_t kBitfields = 3;         // BI_BITFIELDS
constexpr std::uint32_t kJpeg = 4;              // BI_JPEG
constexpr std::uint32_t kPng = 5;               // BI_PNG
constexpr std::uint32_t kAlphaBitfields = 6;    // BI_ALPHABITFIELDS
constexpr std::uint32_t kCoreEntryBytes = 3;    // RGBTRIPLE
constexpr std::uint32_t kInfoEntryBytes = 4;    // RGBQUAD
constexpr std::uint32_t kMaxPaletteBits = 8;    // deeper pictures carry no required palette

// What the header says about the picture, read once.
struct DibLayout {
  std::uint32_t header = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows top down
  std::uint32_t planes = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t image_size = 0;  // biSizeImage; may be 0 for BI_RGB
  std::uint32_t colours = 0;     // biClrUsed
};

std::uint32_t u32(const std::string& s, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
  return v;
}

std::int32_t i32(const std::string& s, size_t at) { return static_cast<std::int32_t>(u32(s, at)); }

std::uint16_t u16(const std::string& s, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool known_header_size(std::uint32_t header) {
  return header == kCoreHeaderSize || header == kInfoHeaderSize || header == kV2HeaderSize ||
         header == kV3HeaderSize || header == kV4HeaderSize || header == kV5HeaderSize;
}

std::optional<DibLayout> read_layout(const std::string& dib) {
  if (dib.size() < 4) return std::nullopt;
  DibLayout d;
  d.header = u32(dib, 0);
  if (!known_header_size(d.header) || dib.size() < d.header) return std::nullopt;
  if (d.header == kCoreHeaderSize) {
    d.width = u16(dib, 4);
    d.height = u16(dib, 6);
    d.planes = u16(dib, 8);
    d.bits = u16(dib, 10);
    return d;
  }
  d.width = i32(dib, 4);
  d.height = i32(dib, 8);
  d.planes = u16(dib, 12);
  d.bits = u16(dib, 14);
  d.compression = u32(dib, 16);
  d.image_size = u32(dib, 20);
  d.colours = u32(dib, 32);
  return d;
}

// Is the bit depth one the header's format has, with this compression?
bool depth_fits(const DibLayout& d) {
  if (d.header == kCoreHeaderSize) return d.bits == 1 || d.bits == 4 || d.bits == 8 || d.bits == 24;
  switch (d.compression) {
    case kRgb: return d.bits == 1 || d.bits == 4 || d.bits == 8 || d.bits == 16 || d.bits == 24 || d.bits == 32;
    case kRle8: return d.bits == 8 && d.height > 0;
    case kRle4: return d.bits == 4 && d.height > 0;
    case kBitfields:
    case kAlphaBitfields: return d.bits == 16 || d.bits == 32;
    case kJpeg:
    case kPng: return d.bits == 0 && d.height > 0;
    default: return false;
  }
}

// Bytes between the header and the pixels: the colour table, and the three
// (four) masks a BITMAPINFOHEADER carries before it with bit fields.
// nullopt when the table is larger than the depth allows.
std::optional<std::uint64_t> table_size(const DibLayout& d) {
  if (d.header == kCoreHeaderSize) return d.bits <= kMaxPaletteBits ? (1ull << d.bits) * kCoreEntryBytes : 0ull;
  std::uint64_t colours = d.colours;
  if (d.bits >= 1 && d.bits <= kMaxPaletteBits) {
    const std::uint64_t most = 1ull << d.bits;
    if (colours == 0) colours = most;
    if (colours > most) return std::nullopt;
  }
  std::uint64_t masks = 0;
  if (d.header == kInfoHeaderSize && d.compression == kBitfields) masks = 12;
  if (d.header == kInfoHeaderSize && d.compression == kAlphaBitfields) masks = 16;
  return masks + colours * kInfoEntryBytes;
}

// Bytes the pixels take: rows padded to four bytes, or the stated size of
// compressed data. nullopt when the size is not representable.
std::optional<std::uint64_t> pixel_bytes(const DibLayout& d) {
  if (d.compression == kRle8 || d.compression == kRle4 || d.compression == kJpeg || d.compression == kPng) {
    if (d.image_size == 0) return std::nullopt;
    return d.image_size;
  }
  const std::uint64_t width = static_cast<std::uint64_t>(d.width);
  const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(d.height));
  const std::uint64_t stride = (width * d.bits + 31) / 32 * 4;  // width < 2^31, bits <= 32: no overflow
  if (rows != 0 && stride > UINT64_MAX / rows) return std::nullopt;
  return stride * rows;
}

// Offset of the pixels from the DIB's start, when the header is sound and
// the colour table and every pixel byte it promises are present.
std::optional<std::uint64_t> pixel_offset(const std::string& dib, const DibLayout& d) {
  if (d.width <= 0 || d.height == 0 || d.planes != 1 || !depth_fits(d)) return std::nullopt;
  const auto table = table_size(d);
  const auto pixels = pixel_bytes(d);
  if (!table || !pixels) return std::nullopt;
  const std::uint64_t offset = d.header + *table;
  if (offset > dib.size() || *pixels > dib.size() - offset) return std::nullopt;
  return offset;
}

std::optional<PictureFile> bmp_file(const std::string& dib, std::uint64_t offset) {
  if (kFileHeaderSize + dib.size() > UINT32_MAX) return std::nullopt;
  std::string file = "BM";
  put32(file, static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
  put32(file, 0);  // two reserved words
  put32(file, static_cast<std::uint32_t>(kFileHeaderSize + offset));
  file += dib;
  return PictureFile{std::move(file), ".bmp"};
}

// The JPEG or PNG file the DIB carries as its pixels, when it is sound.
std::optional<PictureFile> embedded_file(const std::string& dib, std::uint64_t offset, const DibLayout& d) {
  const std::string_view payload = std::string_view(dib).substr(offset, d.image_size);
  const bool jpeg = d.compression == kJpeg;
  const std::optional<std::size_t> length = jpeg ? jpeg_length(payload) : png_length(payload);
  if (!length) return std::nullopt;
  return PictureFile{std::string(payload.substr(0, *length)), jpeg ? ".jpg" : ".png"};
}

}  // namespace

std::optional<PictureFile> picture_file_of_dib(const std::string& dib) {
  const auto layout = read_layout(dib);
  if (!layout) return std::nullopt;
  const auto offset = pixel_offset(dib, *layout);
  if (!offset) return std::nullopt;
  if (layout->compression == kJpeg || layout->compression == kPng) return embedded_file(dib, *offset, *layout);
  return bmp_file(dib, *offset);
}

}  // namespace kx::photostage
