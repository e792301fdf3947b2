/*
 * Reads the text in one page rectangle from an enlarged crop, and converts an RGB page to the BGR
 * order which that reading takes. The rectangle is clipped to the page first. Empty text can mean
 * a crop that was too small or an engine without an answer as well as a blank area.
 */
#include "chatlens/flat/reocr_crop.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/crop_bounds.hpp"
#include "chatlens/flat/reocr_engine.hpp"

namespace kx::chatlens {
namespace {

constexpr int kColourChannels = 3;
constexpr int kMinCropSide = 8;  // px: smaller crops are not read

}  // namespace

cv::Mat flat_ocr_bgr_from_rgb(const cv::Mat& rgb) {
  if (rgb.empty() || rgb.dims != 2 || rgb.channels() < kColourChannels) return cv::Mat();
  // The depth is kept, and a fourth channel is dropped because three are mapped.
  cv::Mat bgr(rgb.size(), CV_MAKETYPE(rgb.depth(), kColourChannels));
  const int pairs[] = {0, 2, 1, 1, 2, 0};  // R->third, G->second, B->first
  cv::mixChannels(&rgb, 1, &bgr, 1, pairs, kColourChannels);
  return bgr;
}

Text flat_ocr_fast_crop_ocr(const cv::Mat& bgr, IRect rect, const OcrEnginePtr& ocr_engine, double scale) {
  if (bgr.empty() || !ocr_engine) return Text();
  const int x1 = std::max(0, rect.x1), y1 = std::max(0, rect.y1);
  const int x2 = std::min(bgr.cols, rect.x2), y2 = std::min(bgr.rows, rect.y2);
  if (x2 - x1 < kMinCropSide || y2 - y1 < kMinCropSide) return Text();
  // Written as a negation so that NaN is refused too; a crop that is too small returns before this
  // check.
  if (!(scale > 0.0)) throw std::invalid_argument("scale must be a positive number");
  cv::Mat up;
  const double s = bounded_enlargement(scale, x2 - x1, y2 - y1);
  cv::resize(bgr(cv::Rect(x1, y1, x2 - x1, y2 - y1)), up, cv::Size(), s, s, cv::INTER_LINEAR);
  std::optional<DynList> rows = read_rows_without_cls(*ocr_engine, reversed_channels(up));
  if (!rows) return Text();
  std::vector<Text> parts;
  for (const Dyn& row : *rows) {
    Text t = engine_row_text(row);
    if (!t.empty()) parts.push_back(std::move(t));
  }
  return py::strip(py::join(U" ", parts));
}

}  // namespace kx::chatlens
