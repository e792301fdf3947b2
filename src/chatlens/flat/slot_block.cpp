#include "chatlens/flat/slot_block.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx::chatlens {
namespace {

constexpr double kBlockMaxXShare = 0.55;  // of the view's width: received content stays left of it
constexpr int kBackgroundTolerance = 14;  // per channel
constexpr int kMinInkPixels = 3;          // per row, for the row to belong to the block
constexpr int kBlockStartSlack = 16;      // px under the nickname where the block must begin
constexpr int kBlankRowsEnd = 6;          // blank rows that end the block
constexpr int kStickerMaxSide = 72;       // px: the largest side of a sticker

bool unlike(const cv::Vec3b& p, const cv::Vec3b& bg) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(p[c]) - int(bg[c])) > kBackgroundTolerance) return true;
  return false;
}

}  // namespace

std::optional<IRect> flat_ocr_slot_content_block(const cv::Mat& bgr, double sender_x1, double slot_y1,
                                                 double slot_y2, double img_w) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  const int x1 = std::max(0, static_cast<int>(std::trunc(sender_x1)));
  const int x2 = std::min(bgr.cols, static_cast<int>(std::trunc(img_w * kBlockMaxXShare)));
  const int y1 = std::max(0, static_cast<int>(std::trunc(slot_y1)));
  const int y2 = std::min(bgr.rows, static_cast<int>(std::trunc(slot_y2)));
  if (x2 - x1 < 2 || y2 - y1 < 2) return std::nullopt;
  // The chat background: the colour at the middle of the view just under the nickname.
  const cv::Vec3b bg = bgr.at<cv::Vec3b>(y1, std::min(bgr.cols - 1, static_cast<int>(img_w * 0.5)));
  int top = -1, bottom = -1, left = x2, right = x1, blank = 0;
  for (int y = y1; y < y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    int ink = 0, lo = x2, hi = x1;
    for (int x = x1; x < x2; ++x) {
      if (!unlike(row[x], bg)) continue;
      ++ink;
      lo = std::min(lo, x);
      hi = std::max(hi, x + 1);
    }
    if (ink < kMinInkPixels) {
      if (top >= 0 && ++blank >= kBlankRowsEnd) break;
      continue;
    }
    if (top < 0) {
      if (y - y1 > kBlockStartSlack) return std::nullopt;
      top = y;
    }
    blank = 0;
    bottom = y + 1;
    left = std::min(left, lo);
    right = std::max(right, hi);
  }
  if (top < 0) return std::nullopt;
  return IRect{left, top, right, bottom};
}

std::vector<IRect> flat_ocr_column_blocks(const cv::Mat& bgr, double x1d, double y1d, double y2d, double img_w) {
  std::vector<IRect> out;
  if (bgr.empty() || bgr.type() != CV_8UC3) return out;
  const int x1 = std::max(0, static_cast<int>(std::trunc(x1d)));
  const int x2 = std::min(bgr.cols, static_cast<int>(std::trunc(img_w * kBlockMaxXShare)));
  const int y1 = std::max(0, static_cast<int>(std::trunc(y1d)));
  const int y2 = std::min(bgr.rows, static_cast<int>(std::trunc(y2d)));
  if (x2 - x1 < 2 || y2 - y1 < 2) return out;
  const cv::Vec3b bg = bgr.at<cv::Vec3b>(y1, std::min(bgr.cols - 1, static_cast<int>(img_w * 0.5)));
  std::optional<IRect> open;
  int blank = 0;
  for (int y = y1; y < y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    int ink = 0, lo = x2, hi = x1;
    for (int x = x1; x < x2; ++x) {
      if (!unlike(row[x], bg)) continue;
      ++ink;
      lo = std::min(lo, x);
      hi = std::max(hi, x + 1);
    }
    if (ink < kMinInkPixels) {
      if (open && ++blank >= kBlankRowsEnd) {
        out.push_back(*open);
        open.reset();
      }
      continue;
    }
    blank = 0;
    if (!open) open = IRect{lo, y, hi, y + 1};
    open->x1 = std::min(open->x1, lo);
    open->x2 = std::max(open->x2, hi);
    open->y2 = y + 1;
  }
  if (open) out.push_back(*open);
  return out;
}

bool flat_ocr_block_exceeds_sticker(IRect block) {
  return block.x2 - block.x1 > kStickerMaxSide || block.y2 - block.y1 > kStickerMaxSide;
}

bool flat_ocr_block_is_picture_sized(IRect block) {
  return block.x2 - block.x1 > kStickerMaxSide && block.y2 - block.y1 > kStickerMaxSide;
}

}  // namespace kx::chatlens
