/*
 * Condenses an image into a key by hashing its rows in order, each row starting from the hash of
 * the one before, so that row order counts too.
 */
#include "chatlens/bubbles/pixel_memo.hpp"

#include <cstring>

namespace kx::chatlens {
namespace {

constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMul = 0xBF58476D1CE4E5B9ULL;

inline std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h ^= word;
  h *= kMul;
  // Multiplying carries changes only upwards; the shift brings high bits back down.
  return h ^ (h >> 31);
}

// Four independent lanes of 8-byte words, folded at the end of the row.
std::uint64_t hash_bytes(const unsigned char* p, std::size_t n, std::uint64_t h) {
  std::uint64_t lanes[4] = {h, h ^ 1, h ^ 2, h ^ 3};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int l = 0; l < 4; ++l) {
      std::uint64_t word;
      std::memcpy(&word, p + i + 8 * l, 8);
      lanes[l] = mix(lanes[l], word);
    }
  }
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    lanes[0] = mix(lanes[0], word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, p + i, n - i);
  // At most 7 bytes remain, so their number fits in the unused top byte and tells trailing zero
  // bytes from absent ones.
  lanes[1] = mix(lanes[1], tail ^ (std::uint64_t(n - i) << 56));
  return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

}  // namespace

ImageKey image_key(const cv::Mat& image) {
  ImageKey key{image.rows, image.cols, image.type(), kSeed};
  // Only the pixels' own bytes count, not any padding between rows.
  const std::size_t row_bytes = static_cast<std::size_t>(image.cols) * image.elemSize();
  for (int r = 0; r < image.rows; ++r) key.hash = hash_bytes(image.ptr(r), row_bytes, key.hash);
  return key;
}

}  // namespace kx::chatlens
