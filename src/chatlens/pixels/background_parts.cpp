/*
 * Scans a block from top to bottom, closes a part at the first background row under it, and has
 * own_columns trim the part's sides.
 */
#include "chatlens/pixels/background_parts.hpp"

#include "chatlens/pixels/own_extent.hpp"

namespace kx::chatlens {

std::vector<cv::Rect> parts_between_background_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block) {
  std::vector<cv::Rect> out;
  block &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (bgr.empty() || !look.measured || block.area() <= 0) return out;
  const int min_h = static_cast<int>(look.glyph_unit());
  const auto close_part = [&](int top, int bottom) {
    if (bottom - top < min_h) return;
    const cv::Rect part = own_columns(bgr, look, cv::Rect(block.x, top, block.width, bottom - top));
    if (part.width > 0) out.push_back(part);
  };
  // -1 means no run is open. The bottom is exclusive: a run from row 10 closed by background at
  // row 30 is 20 high.
  int top = -1;
  for (int y = block.y; y < block.y + block.height; ++y) {
    const bool background = is_near_background_run(bgr, look, cv::Rect(block.x, y, block.width, 1));
    if (!background && top < 0) top = y;
    if (background && top >= 0) {
      close_part(top, y);
      top = -1;
    }
  }
  // A run that reaches the block's bottom meets no background row to close it.
  if (top >= 0) close_part(top, block.y + block.height);
  return out;
}

}  // namespace kx::chatlens
