// Sharing of pixel detections within one analysis.  The message-list
// analyser and its passes ask the same detector about the same screenshot
// several times; a memo keyed by the image's size, type and a hash of its
// pixels answers the repeats from the last result.  A different image (or
// the same buffer with other pixels) misses and is detected afresh, so the
// answers are exactly those of a fresh detection.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include <opencv2/core.hpp>

namespace kx::chatlens {

struct ImageKey {
  int rows = 0, cols = 0, type = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const ImageKey&, const ImageKey&) = default;
};

// Size, type and a 64-bit hash of every pixel (row by row, so views work).
ImageKey image_key(const cv::Mat& image);

// The result of one detector for the last image it saw.
template <class Result>
class LastImageMemo {
 public:
  template <class Compute>
  Result get(const cv::Mat& image, Compute&& compute) {
    const ImageKey key = image_key(image);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (last_ && last_->first == key) return last_->second;
    }
    Result result = std::forward<Compute>(compute)();
    std::lock_guard<std::mutex> lock(mutex_);
    last_.emplace(key, result);
    return result;
  }

 private:
  std::mutex mutex_;
  std::optional<std::pair<ImageKey, Result>> last_;
};

}  // namespace kx::chatlens
