// Exact counts of colours for the "most frequent colour" questions the
// pixel tests ask of a patch or a row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {

// The colour of a 24-bit key (see colour_key).
inline cv::Vec3b colour_of(std::uint32_t key) {
  return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

// Exact counts of 24-bit colours in an open-addressed table that doubles
// when half full, so a photo's thousands of colours cost no allocation each.
class ColourCounts {
 public:
  ColourCounts() { resize(kFirstBits); }
  // Counts `n` more of the colour; its count so far.
  int add(std::uint32_t key, int n) {
    std::size_t at = slot_of(key);
    if (keys_[at] == kEmpty) {
      if (2 * (used_ + 1) > keys_.size()) {
        grow();
        at = slot_of(key);
      }
      keys_[at] = key;
      ++used_;
    }
    return counts_[at] += n;
  }
  // The colour counted most often (ties: the lower key), or nullopt when
  // none was counted.
  std::optional<std::uint32_t> most_frequent() const {
    const std::vector<std::uint32_t> first = leading(1);
    if (first.empty()) return std::nullopt;
    return first.front();
  }
  // The `k` colours counted most often, most often first (ties: the lower
  // key first); fewer when fewer were met.
  std::vector<std::uint32_t> leading(std::size_t k) const {
    if (k == 0) return {};
    std::vector<std::pair<int, std::uint32_t>> best;  // (count, colour), in the order above
    best.reserve(k + 1);
    const auto before = [](const std::pair<int, std::uint32_t>& a, const std::pair<int, std::uint32_t>& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == kEmpty) continue;
      const std::pair<int, std::uint32_t> met{counts_[i], keys_[i]};
      if (best.size() == k && !before(met, best.back())) continue;
      best.insert(std::upper_bound(best.begin(), best.end(), met, before), met);
      if (best.size() > k) best.pop_back();
    }
    std::vector<std::uint32_t> colours;
    colours.reserve(best.size());
    for (const auto& entry : best) colours.push_back(entry.second);
    return colours;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour
  static constexpr int kFirstBits = 8;

  // The key's slot, or the empty slot where it goes.
  std::size_t slot_of(std::uint32_t key) const {
    std::size_t at = (key * 0x9E3779B1u) >> (32 - bits_);  // the product's high bits spread the colours
    while (keys_[at] != kEmpty && keys_[at] != key) at = (at + 1) & (keys_.size() - 1);
    return at;
  }
  void resize(int bits) {
    bits_ = bits;
    keys_.assign(std::size_t{1} << bits, kEmpty);
    counts_.assign(std::size_t{1} << bits, 0);
  }
  void grow() {
    const std::vector<std::uint32_t> keys = std::move(keys_);
    const std::vector<int> counts = std::move(counts_);
    resize(bits_ + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == kEmpty) continue;
      const std::size_t at = slot_of(keys[i]);
      keys_[at] = keys[i];
      counts_[at] = counts[i];
    }
  }

  std::vector<std::uint32_t> keys_;
  std::vector<int> counts_;
  std::size_t used_ = 0;
  int bits_ = 0;
};

// The patch's colour met most often (ties: the lower colour key); black on
// an empty patch.
inline cv::Vec3b most_frequent_colour(const cv::Mat& patch) {
  ColourCounts counts;
  for (int y = 0; y < patch.rows; ++y) {
    const auto* row = patch.ptr<cv::Vec3b>(y);
    for (int x = 0; x < patch.cols; ++x) counts.add(colour_key(row[x]), 1);
  }
  return colour_of(counts.most_frequent().value_or(0));
}

}  // namespace kx::chatlens
