/*
 * Continues a Mersenne Twister (MT19937) sequence from a given state of 624 words and a position
 * in it. Every draw goes through next_u32, so the number and order of calls determine all later
 * values.
 */
#include "pixelseek/host_random.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace kx::pixelseek {

namespace {
constexpr std::size_t kShift = 397;
constexpr std::uint32_t kMatrixA = 0x9908b0dfU;
constexpr std::uint32_t kUpperMask = 0x80000000U;
constexpr std::uint32_t kLowerMask = 0x7fffffffU;

std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  return far ^ (y >> 1) ^ ((y & 1U) ? kMatrixA : 0U);
}
}  // namespace

HostRandom::HostRandom(std::span<const std::uint32_t> words, std::size_t index) {
  if (words.size() != kStateWords || index > kStateWords) {
    throw std::invalid_argument("random state must hold 624 words and an index up to 624");
  }
  std::copy(words.begin(), words.end(), mt_.begin());
  index_ = index;
}

void HostRandom::regenerate() {
  constexpr std::size_t n = kStateWords;
  for (std::size_t k = 0; k < n; ++k) {
    // Updating in place in ascending order is essential: from k = 227 on, the third word read has
    // already been replaced in this pass.
    mt_[k] = twist(mt_[k], mt_[(k + 1) % n], mt_[(k + kShift) % n]);
  }
  index_ = 0;
}

std::uint32_t HostRandom::next_u32() {
  // An index of 624 means the block is used up, so a new one is made before reading.
  if (index_ >= kStateWords) regenerate();
  std::uint32_t y = mt_[index_++];
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= (y >> 18);
  return y;
}

std::uint64_t HostRandom::getrandbits(int k) {
  if (k <= 0) return 0;
  if (k <= 32) return next_u32() >> (32 - k);
  // Wider draws fill 32-bit words from the least significant end, the last
  // word keeping only its top bits.
  const std::uint64_t low = next_u32();
  // For k = 40 the second word is shifted right by 24, leaving 8 bits above the low 32.
  const std::uint64_t high = next_u32() >> (64 - std::min(k, 64));
  return low | (high << 32);
}

std::uint64_t HostRandom::randbelow(std::uint64_t n) {
  // Values of n or more are redrawn rather than reduced, which keeps the results uniform: n = 5
  // draws 3 bits and rejects 5, 6 and 7.
  const int k = std::bit_width(n);
  std::uint64_t r = getrandbits(k);
  while (r >= n) r = getrandbits(k);
  return r;
}

}  // namespace kx::pixelseek
