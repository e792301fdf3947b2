#include "chatlens/bubbles/mask_boxes.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {
namespace {

// A row of a box with at most this many set pixels (px at 100 %) before the
// cleaning is a clear row: the background between two bubbles (a JPEG copy
// leaves a few stray pixels there).  A bubble's own rows show its fill at
// least at both its paddings, beside a quote panel too (5 px or more each).
constexpr double kClearRowPixelsAt100 = 3.0;

// Bounding boxes of the outer contours of `mask`, shifted by `offset`.
std::vector<cv::Rect> outer_boxes_at(const cv::Mat& mask, cv::Point offset) {
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, offset);
  std::vector<cv::Rect> boxes;
  boxes.reserve(contours.size());
  for (const auto& contour : contours) boxes.push_back(cv::boundingRect(contour));
  return boxes;
}

// The part of the mask that its cleaning can leave set: its set pixels'
// bounding box, grown by the cleaning's reach and clipped (empty when none
// is set).  Outside it the mask, every step of the cleaning and the cleaned
// mask are clear.
cv::Rect cleanable_part(const cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Rect set = cv::boundingRect(mask);
  if (set.empty()) return {};
  const int reach = cleaning_reach(cleaning);
  return cv::Rect(set.x - reach, set.y - reach, set.width + 2 * reach, set.height + 2 * reach) &
         cv::Rect(0, 0, mask.cols, mask.rows);
}

// A 0/255 mask kept as one bit a pixel (an eighth of its bytes): what the
// mask showed before its cleaning, for the rows a box spans.
class PackedMask {
 public:
  explicit PackedMask(const cv::Mat& mask) : words_((mask.cols + 63) / 64), bits_(std::size_t(words_) * mask.rows) {
    for (int y = 0; y < mask.rows; ++y) {
      const std::uint8_t* p = mask.ptr<std::uint8_t>(y);
      std::uint64_t* row = &bits_[std::size_t(y) * words_];
      for (int x = 0; x < mask.cols; ++x)
        if (p[x]) row[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
  }
  // Set pixels of row y in columns x1..x2 (exclusive).
  int count(int y, int x1, int x2) const {
    const std::uint64_t* row = &bits_[std::size_t(y) * words_];
    int n = 0;
    for (int x = x1; x < x2;) {
      const int bit = x & 63, take = std::min(64 - bit, x2 - x);
      const std::uint64_t span = take == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << take) - 1) << bit;
      n += std::popcount(row[x >> 6] & span);
      x += take;
    }
    return n;
  }

 private:
  int words_;
  std::vector<std::uint64_t> bits_;
};

bool clear_row(const PackedMask& raw, const cv::Rect& box, int y) {
  return raw.count(y, box.x, box.x + box.width) <= page_look().px(kClearRowPixelsAt100);
}

// `box` of the cleaned mask cut at the rows clear in the raw mask: one box per
// run of rows that are not, as the cleaned mask's pixels on those rows bound
// it.  A run no taller than the cleaning reaches is the cleaning's own edge,
// not a part.  The box itself when no clear row parts it.
void append_parts(const PackedMask& raw, const cv::Mat& cleaned, const cv::Rect& box, int min_rows,
                  std::vector<cv::Rect>& out) {
  std::vector<cv::Rect> parts;
  int start = -1;
  bool parted = false;
  for (int y = box.y; y <= box.y + box.height; ++y) {
    const bool clear = y == box.y + box.height || clear_row(raw, box, y);
    if (!clear && start < 0) start = y;
    if (!clear || start < 0) continue;
    if (y < box.y + box.height) parted = true;
    if (y - start > min_rows) {
      const cv::Rect band(box.x, start, box.width, y - start);
      const cv::Rect set = cv::boundingRect(cleaned(band));
      if (!set.empty()) parts.push_back(set + band.tl());
    }
    start = -1;
  }
  if (!parted || parts.size() < 2) {
    out.push_back(box);
    return;
  }
  out.insert(out.end(), parts.begin(), parts.end());
}

}  // namespace

void clean_mask(cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(cleaning.kernel, cleaning.kernel));
  if (cleaning.close_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), cleaning.close_iters);
  if (cleaning.open_iters > 0)
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), cleaning.open_iters);
}

// Each iteration of a dilation or erosion reaches half the kernel further;
// a closing and an opening each do both.
int cleaning_reach(const MaskCleaning& cleaning) {
  return 2 * (cleaning.close_iters + cleaning.open_iters) * (cleaning.kernel / 2);
}

std::vector<cv::Rect> outer_boxes(const cv::Mat& mask) { return outer_boxes_at(mask, {0, 0}); }

// A bubble colour's mask is mostly clear, so only the part its cleaning can
// leave set is cleaned and searched.  That part keeps a clear margin as wide
// as the cleaning reaches, so a filter that reads past its side meets the
// clear pixels that cleaning the whole mask has there too, and the contours
// are the whole mask's, shifted.
std::vector<cv::Rect> cleaned_outer_boxes(cv::Mat& mask, const MaskCleaning& cleaning) {
  const cv::Rect part = cleanable_part(mask, cleaning);
  if (part.empty()) return {};
  cv::Mat inside = mask(part);
  const PackedMask raw(inside);
  clean_mask(inside, cleaning);
  std::vector<cv::Rect> boxes;
  for (const cv::Rect& box : outer_boxes_at(inside, {0, 0}))
    append_parts(raw, inside, box, cleaning_reach(cleaning), boxes);
  for (cv::Rect& box : boxes) box += part.tl();
  return boxes;
}

}  // namespace kx::chatlens
