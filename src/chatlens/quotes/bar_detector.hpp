// The quote bar: the thin neutral-grey vertical line at the left of a quote
// block inside a chat bubble, found from the screenshot's pixels.
//
// Images are BGR, 8 bits a channel; an empty Mat stands for no screenshot.
// Rects are screenshot-local (left, top, right, bottom), right and bottom
// exclusive, clipped to the image by the detector itself.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Three channel values in the order blue, green, red.
using BgrValues = std::array<double, 3>;

// One pixel of a bar: 15 to 110 summed levels darker than the background,
// neutral grey, and no channel more than 2 levels lighter than it.  The
// pixel's channels are truncated to integers first.
bool is_quote_vertical_bar_pixel(const BgrValues& pixel, const BgrValues& bg);

// The bubble's own colour in a crop: the per-channel median of its upper
// right part, or of its lower right part when that is brighter (crops 56 px
// or taller).  The crop must be a non-empty 3-channel image.
BgrValues sample_bubble_background(const cv::Mat& patch);

// The quote block's inset panel at the crop's left is darker than the
// bubble at its right.  `bar_x` (a column of the crop) narrows the left part.
bool has_quote_inset_panel(const cv::Mat& patch, std::optional<int> bar_x = std::nullopt);

// The bar inside `rect`, or none.  Throws std::invalid_argument for an image
// that is not 3-channel 8-bit.
std::optional<QuoteBarInfo> detect_quote_vertical_bar(const cv::Mat& bgr, IRect rect);

// The detector over one screenshot, remembering its answer for every clipped
// rect it has examined: the passes ask the same rect several times (an item,
// then the same item as a group of one, a probe rect that did not grow), and
// each rect is scanned once.
class QuoteBarScanner {
 public:
  explicit QuoteBarScanner(const cv::Mat& bgr);

  bool has_image() const { return !bgr_.empty(); }
  const cv::Mat& image() const { return bgr_; }
  int image_height() const { return bgr_.rows; }

  std::optional<QuoteBarInfo> detect(IRect rect);

 private:
  cv::Mat bgr_;
  std::vector<std::pair<IRect, std::optional<QuoteBarInfo>>> seen_;
};


}  // namespace kx::chatlens
