/*
 * Decides from size, texture and OCR coverage whether a block is a picture. Cheap rejections on
 * size come first, then patch_stats supplies the spread of pixel values, and last the share of the
 * block covered by text chooses between two accepting rules.
 */
#include "chatlens/borrowed/_rect_looks_like_chat_image.hpp"

#include <algorithm>

#include "chatlens/bubbles/background.hpp"
#include "chatlens/intake/clustering.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinHeight = 52;
constexpr int kMinWidth = 44;
constexpr double kMinStd = 14.0;
constexpr int kBarMinWidth = 80;
constexpr int kBarMinHeight = 28;
constexpr int kBarMaxHeight = 120;
constexpr double kBarMinRatio = 1.6;
constexpr double kBarMinStd = 32.0;
constexpr double kTextDenseShare = 0.18;
constexpr long kTextDenseMinChars = 8;
constexpr double kUprightMinHeightShare = 0.38;
constexpr double kUprightMinWidthShare = 0.55;
constexpr double kUprightMaxDensity = 0.14;
constexpr int kTallMinHeight = 68;
constexpr int kTallMinWidth = 48;
constexpr double kTallMinStd = 20.0;
constexpr double kTallMaxDensity = 0.22;

}  // namespace

bool rect_looks_like_chat_image(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr) {
  if (bgr.empty()) return false;
  const int w = std::max(0, rect.x2 - rect.x1), h = std::max(0, rect.y2 - rect.y1);
  if (h < kMinHeight || w < kMinWidth) return false;
  const double std_dev = patch_stats(bgr, rect.x1, rect.y1, rect.x2, rect.y2).at("std");
  if (std_dev < kMinStd) return false;
  // A wide, low bar has the shape of a text bubble, so it needs a much stronger texture: 160 by 60
  // gives a ratio of 2.67, and a deviation of 25 is refused although it passes kMinStd.
  const bool wide_bar = w >= kBarMinWidth && h >= kBarMinHeight && h <= kBarMaxHeight &&
                        w / std::max(1.0, static_cast<double>(h)) >= kBarMinRatio;
  if (wide_bar && std_dev < kBarMinStd) return false;
  double text_area = 0.0;
  // Each box counts for at least one pixel and overlapping boxes count twice, so the density can
  // exceed 1.
  for (const OcrBox& b : ocr_boxes) text_area += std::max(1.0, b.w() * b.h());
  const double density = text_area / std::max(1.0, static_cast<double>(w) * h);
  const Text text = py::strip(join_cluster_text(ocr_boxes));
  // Both conditions must hold, so a large caption of a few characters does not rule a picture out.
  if (density >= kTextDenseShare && static_cast<long>(text.size()) >= kTextDenseMinChars) return false;
  // Width over height may run from 0.55 to about 2.6. A block 60 wide and 200 high fails here,
  // since 60 is below 110, and is left to the tall rule, which asks for more texture but allows
  // more text.
  if (h >= w * kUprightMinHeightShare && w >= h * kUprightMinWidthShare && density < kUprightMaxDensity) return true;
  return h >= kTallMinHeight && w >= kTallMinWidth && std_dev >= kTallMinStd && density < kTallMaxDensity;
}

}  // namespace kx::chatlens
