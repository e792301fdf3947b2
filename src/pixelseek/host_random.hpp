// The host interpreter's random-number generator (Mersenne Twister MT19937
// with Python's getrandbits, _randbelow and shuffle), so that a seeded draw
// here gives exactly the numbers and orders that random.Random(seed) gives.
// The generator starts from a state taken from the host's own generator
// (random.Random(seed).getstate()), which covers every kind of seed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kx::pixelseek {

class HostRandom {
 public:
  static constexpr std::size_t kStateWords = 624;

  // `words` are the 624 state words, `index` the position of the next word
  // (624 means the next draw regenerates the block).
  HostRandom(std::span<const std::uint32_t> words, std::size_t index);

  std::uint32_t next_u32();
  // random.getrandbits(k) for 0 <= k <= 64.
  std::uint64_t getrandbits(int k);
  // random._randbelow(n) for n >= 1: uniform in 0 .. n - 1.
  std::uint64_t randbelow(std::uint64_t n);
  // random.shuffle(items).
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i-- > 1;) {
      const auto j = static_cast<std::size_t>(randbelow(i + 1));
      std::swap(items[i], items[j]);
    }
  }

 private:
  void regenerate();
  std::array<std::uint32_t, kStateWords> mt_{};
  std::size_t index_ = kStateWords;
};

}  // namespace kx::pixelseek
