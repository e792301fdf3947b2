/*
 * Walks the bytes of a JPEG or PNG from the start, one segment or chunk at a time, and gives the
 * offset just past the end marker, or nullopt at the first rule that fails. Pixels are never
 * decoded: entropy-coded JPEG data is only searched for the marker that closes it, and PNG chunks
 * are only checksummed. Both walkers move a cursor `at` that stays within the view, and they check
 * the room left before each multi-byte read because the byte readers check nothing. Bytes after
 * the end marker are ignored.
 */
#include "photostage/embedded_picture.hpp"

#include <array>
#include <cstdint>

namespace kx::photostage {

namespace {

// ---- JPEG -------------------------------------------------------------------

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kSoi = 0xD8;
constexpr unsigned char kEoi = 0xD9;
constexpr unsigned char kSos = 0xDA;
constexpr unsigned char kTem = 0x01;
constexpr unsigned char kRst0 = 0xD0;
constexpr unsigned char kRst7 = 0xD7;
constexpr unsigned char kSof0 = 0xC0;
constexpr unsigned char kSof15 = 0xCF;
constexpr unsigned char kDht = 0xC4;
constexpr unsigned char kJpg = 0xC8;
constexpr unsigned char kDac = 0xCC;
constexpr std::size_t kSofFixedBytes = 8;       // length, precision, height, width, component count
constexpr std::size_t kSofBytesPerComponent = 3;
constexpr unsigned kMostComponents = 4;

// The cast matters where plain char is signed: 0xFF would otherwise widen to a huge unsigned value
// and equal no marker. The caller must keep `at` inside the view.
unsigned byte_at(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }

unsigned be16(std::string_view s, std::size_t at) { return (byte_at(s, at) << 8) | byte_at(s, at + 1); }

std::uint32_t be32(std::string_view s, std::size_t at) {
  return (static_cast<std::uint32_t>(be16(s, at)) << 16) | be16(s, at + 2);
}

// DHT, JPG and DAC have codes inside the SOF range but describe no frame, so they are carved out
// of it.
bool is_frame_header(unsigned marker) {
  return marker >= kSof0 && marker <= kSof15 && marker != kDht && marker != kJpg && marker != kDac;
}

bool is_standalone(unsigned marker) { return marker == kTem || (marker >= kRst0 && marker <= kRst7); }

// A frame header segment (from its length field on) of a nonzero size.
bool sound_frame_header(std::string_view segment) {
  if (segment.size() < kSofFixedBytes) return false;
  const unsigned height = be16(segment, 3);
  const unsigned width = be16(segment, 5);
  const unsigned components = byte_at(segment, 7);
  // The segment length must agree with the component count: three components need exactly 8 + 3 *
  // 3 = 17 bytes.
  return height != 0 && width != 0 && components >= 1 && components <= kMostComponents &&
         segment.size() == kSofFixedBytes + kSofBytesPerComponent * components;
}

// Past the entropy-coded data that starts at `at`: the position of the
// next marker (an 0xFF that is neither stuffing nor a restart marker), or
// npos when the data runs to the end.
std::size_t end_of_scan(std::string_view s, std::size_t at) {
  for (; at + 1 < s.size(); ++at) {
    if (byte_at(s, at) != kMarker) continue;
    const unsigned next = byte_at(s, at + 1);
    // FF 00 stands for a data byte of 0xFF, and restart markers belong to the scan. For a run of
    // 0xFF only one byte is skipped, so FF FF D9 yields the position of the second FF.
    if (next == 0x00 || (next >= kRst0 && next <= kRst7) || next == kMarker) continue;
    return at;
  }
  return std::string_view::npos;
}

// ---- PNG --------------------------------------------------------------------

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
constexpr std::uint32_t kIhdrLength = 13;
constexpr std::uint32_t kMostChunkLength = 0x7FFFFFFF;

std::array<std::uint32_t, 256> crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t c = n;
    // Bits are consumed from the low end, which is why the polynomial is in its reflected form and
    // the shift goes right.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = crc_table();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Is the bit depth one the colour type has (PNG's table of both)?
bool depth_fits_colour(unsigned depth, unsigned colour) {
  switch (colour) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                 // palette
    case 2:                                                                              // RGB
    case 4:                                                                              // grey, alpha
    case 6: return depth == 8 || depth == 16;                                            // RGB, alpha
    default: return false;
  }
}

bool sound_ihdr(std::string_view data) {
  if (data.size() != kIhdrLength) return false;
  const unsigned compression = byte_at(data, 10), filter = byte_at(data, 11), interlace = byte_at(data, 12);
  return be32(data, 0) != 0 && be32(data, 4) != 0 && depth_fits_colour(byte_at(data, 8), byte_at(data, 9)) &&
         compression == 0 && filter == 0 && interlace <= 1;
}

}  // namespace

std::optional<std::size_t> jpeg_length(std::string_view s) {
  if (s.size() < 4 || byte_at(s, 0) != kMarker || byte_at(s, 1) != kSoi) return std::nullopt;
  // EOI is accepted only once both flags are set; a scan in turn needs a frame header before it.
  bool framed = false;
  bool scanned = false;
  std::size_t at = 2;
  for (;;) {
    // Each round must begin on an 0xFF; the branches below leave `at` just past a segment or on
    // the marker that ended a scan.
    if (at >= s.size() || byte_at(s, at) != kMarker) return std::nullopt;
    while (at < s.size() && byte_at(s, at) == kMarker) ++at;  // fill bytes
    if (at >= s.size()) return std::nullopt;
    const unsigned marker = byte_at(s, at++);
    if (marker == kEoi) {
      if (!framed || !scanned) return std::nullopt;
      return at;
    }
    if (marker == kSoi) return std::nullopt;
    if (is_standalone(marker)) continue;
    if (at + 2 > s.size()) return std::nullopt;
    // The length counts its own two bytes but not the marker, so anything below 2 is malformed and
    // adding it to `at` lands right behind the segment.
    const std::size_t length = be16(s, at);
    if (length < 2 || at + length > s.size()) return std::nullopt;
    const std::string_view segment = s.substr(at, length);
    at += length;
    if (is_frame_header(marker)) {
      if (!sound_frame_header(segment)) return std::nullopt;
      framed = true;
    } else if (marker == kSos) {
      if (!framed) return std::nullopt;
      // Leaves `at` on the 0xFF of the next marker, so a file with several scans simply goes round
      // the loop again.
      at = end_of_scan(s, at);
      if (at == std::string_view::npos) return std::nullopt;
      scanned = true;
    }
  }
}

std::optional<std::size_t> png_length(std::string_view s) {
  if (s.substr(0, kPngSignature.size()) != kPngSignature) return std::nullopt;
  std::size_t at = kPngSignature.size();
  bool first = true;
  bool has_data = false;
  for (;;) {
    if (s.size() - at < kChunkFrame) return std::nullopt;
    const std::uint32_t length = be32(s, at);
    // Comparing by subtraction avoids adding an untested length to `at`; the check above ensures
    // the difference cannot wrap below zero.
    if (length > kMostChunkLength || s.size() - at - kChunkFrame < length) return std::nullopt;
    const std::string_view type = s.substr(at + 4, 4);
    const std::string_view data = s.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes from
    // at + 4.
    if (crc32(s.substr(at + 4, 4 + length)) != be32(s, at + 8 + length)) return std::nullopt;
    // After the 8-byte signature, an IHDR chunk takes 12 + 13 = 25 bytes, which puts the next
    // chunk at offset 33.
    at += kChunkFrame + length;
    if (first && (type != "IHDR" || !sound_ihdr(data))) return std::nullopt;
    first = false;
    if (type == "IDAT") has_data = true;
    if (type == "IEND") return has_data && length == 0 ? std::optional<std::size_t>(at) : std::nullopt;
  }
}

}  // namespace kx::photostage
