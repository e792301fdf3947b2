#include "chatlens/flat/slot_block.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBlockMaxXShare = 0.55;  // of the view's width: received content stays left of it
constexpr int kBackgroundTolerance = 14;  // per channel
constexpr int kMinInkPixels = 3;          // per row, for the row to belong to the block
constexpr double kBlockStartSlackAt100 = 16.0;  // px at 100 % under the nickname where the block must begin
constexpr double kBlankRowsEndAt100 = 6.0;      // px at 100 %: blank rows that end the slot's block
constexpr int kBlankRowsEnd = 6;                // blank rows that end a column's block
constexpr double kStickerMaxSideAt100 = 56.0;  // px at 100 %: the largest side of an emoji or small sticker

bool unlike(const cv::Vec3b& p, const cv::Vec3b& bg) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(p[c]) - int(bg[c])) > kBackgroundTolerance) return true;
  return false;
}

// The received column's window on the image (x2, y2 exclusive) and the
// chat background, the colour at the middle of the view at its top row.
struct ColumnWindow {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  cv::Vec3b bg;
  const PageLook* look = nullptr;  // measured: a bubble's fill near the background's shade is the block's too
  const PageLook* ground = nullptr;  // measured: whatever is not the measured background is the block's
};

enum class BlockPixels { kUnlikeBackground, kWithFills, kOffMeasuredBackground };

std::optional<ColumnWindow> column_window(const cv::Mat& bgr, double x1, double y1, double y2, double img_w,
                                          BlockPixels pixels) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  ColumnWindow w;
  w.x1 = std::max(0, static_cast<int>(std::trunc(x1)));
  w.x2 = std::min(bgr.cols, static_cast<int>(std::trunc(img_w * kBlockMaxXShare)));
  w.y1 = std::max(0, static_cast<int>(std::trunc(y1)));
  w.y2 = std::min(bgr.rows, static_cast<int>(std::trunc(y2)));
  if (w.x2 - w.x1 < 2 || w.y2 - w.y1 < 2) return std::nullopt;
  w.bg = bgr.at<cv::Vec3b>(w.y1, std::min(bgr.cols - 1, static_cast<int>(img_w * 0.5)));
  if (pixels == BlockPixels::kWithFills && page_look().measured) w.look = &page_look();
  if (pixels == BlockPixels::kOffMeasuredBackground && page_look().measured) w.ground = &page_look();
  return w;
}

// One image row's pixels unlike the background within the window: their
// count and their span [lo, hi).
struct RowInk {
  int count = 0, lo = 0, hi = 0;
};

RowInk row_ink(const cv::Mat& bgr, const ColumnWindow& w, int y) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  RowInk ink{0, w.x2, w.x1};
  for (int x = w.x1; x < w.x2; ++x) {
    const cv::Vec3b& p = row[x];
    if (w.ground ? w.ground->same_colour(p[0], p[1], p[2], w.ground->background)
                 : !unlike(p, w.bg) && !(w.look && is_bubble_fill(p, *w.look)))
      continue;
    ++ink.count;
    ink.lo = std::min(ink.lo, x);
    ink.hi = std::max(ink.hi, x + 1);
  }
  return ink;
}

}  // namespace

std::optional<IRect> flat_ocr_slot_content_block(const cv::Mat& bgr, double sender_x1, double slot_y1,
                                                 double slot_y2, double img_w) {
  const auto w = column_window(bgr, sender_x1, slot_y1, slot_y2, img_w, BlockPixels::kWithFills);
  if (!w) return std::nullopt;
  const PageLook& look = page_look();
  const double start_slack = look.px(kBlockStartSlackAt100), blank_end = look.px(kBlankRowsEndAt100);
  int top = -1, bottom = -1, left = w->x2, right = w->x1, blank = 0;
  for (int y = w->y1; y < w->y2; ++y) {
    const RowInk ink = row_ink(bgr, *w, y);
    const int lo = ink.lo, hi = ink.hi;
    if (ink.count < kMinInkPixels) {
      if (top >= 0 && ++blank >= blank_end) break;
      continue;
    }
    if (top < 0) {
      if (y - w->y1 > start_slack) return std::nullopt;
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

std::vector<IRect> flat_ocr_column_blocks(const cv::Mat& bgr, double x1d, double y1d, double y2d, double img_w,
                                          bool off_measured_background) {
  std::vector<IRect> out;
  const auto w = column_window(bgr, x1d, y1d, y2d, img_w,
                               off_measured_background ? BlockPixels::kOffMeasuredBackground
                                                       : BlockPixels::kUnlikeBackground);
  if (!w) return out;
  std::optional<IRect> open;
  int blank = 0;
  for (int y = w->y1; y < w->y2; ++y) {
    const RowInk ink = row_ink(bgr, *w, y);
    const int lo = ink.lo, hi = ink.hi;
    if (ink.count < kMinInkPixels) {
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

double flat_ocr_sticker_max_side() { return page_look().px(kStickerMaxSideAt100); }

bool flat_ocr_block_exceeds_sticker(IRect block) {
  const double side = flat_ocr_sticker_max_side();
  return block.x2 - block.x1 > side || block.y2 - block.y1 > side;
}

bool flat_ocr_block_is_picture_sized(IRect block) {
  const double side = flat_ocr_sticker_max_side();
  return block.x2 - block.x1 > side && block.y2 - block.y1 > side;
}

}  // namespace kx::chatlens
