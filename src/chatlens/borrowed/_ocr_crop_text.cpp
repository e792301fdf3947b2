#include "chatlens/borrowed/_ocr_crop_text.hpp"

#include <algorithm>
#include <exception>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/borrowed/_normalize_short_reply_ocr.hpp"
#include "chatlens/core/crop_engine.hpp"
#include "chatlens/setup/ocr_fixes.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinCropSide = 8;
constexpr int kTinyCropSide = 28;
constexpr double kTinyCropScale = 4.5;
constexpr int kSmallCropSide = 40;
constexpr double kSmallCropScale = 3.5;
constexpr double kRetryScale = 4.5;

// The channel axis reversed (blue-green-red becomes red-green-blue).
cv::Mat with_channels_reversed(const cv::Mat& img) {
  const int n = img.channels();
  cv::Mat out(img.size(), img.type());
  std::vector<int> from_to;
  for (int c = 0; c < n; ++c) {
    from_to.push_back(c);
    from_to.push_back(n - 1 - c);
  }
  cv::mixChannels(&img, 1, &out, 1, from_to.data(), static_cast<std::size_t>(n));
  return out;
}

// The engine's row texts, or none when the engine gave no reading.
std::optional<std::vector<py::Text>> engine_rows(const OcrEnginePtr& engine, const cv::Mat& image) {
  Dyn result;
  try {
    result = engine->run(image);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!result.is_list() || result.as_list().size() != 2) return std::nullopt;
  const Dyn& rows = result.as_list()[0];
  if (!rows.is_list() || rows.as_list().empty()) return std::nullopt;
  std::vector<py::Text> texts;
  for (const Dyn& row : rows.as_list()) {
    if (!row.is_list() || row.as_list().size() < 2 || !row.as_list()[1].is_str()) continue;
    py::Text t = py::strip(row.as_list()[1].as_str());
    if (!t.empty()) texts.push_back(std::move(t));
  }
  return texts;
}

}  // namespace

py::Text ocr_crop_text(const cv::Mat& bgr, IRect rect, std::optional<double> scale, OcrEnginePtr ocr_engine) {
  if (bgr.empty()) return {};
  const OcrEnginePtr engine = ocr_engine ? ocr_engine : crop_ocr_engine();
  if (!engine) return {};
  const int x1 = std::max(0, rect.x1);
  const int y1 = std::max(0, rect.y1);
  const int x2 = std::min(bgr.cols, rect.x2);
  const int y2 = std::min(bgr.rows, rect.y2);
  const int cw = x2 - x1;
  const int ch = y2 - y1;
  if (cw < kMinCropSide || ch < kMinCropSide) return {};
  double s = scale.value_or(k::SHORT_BUBBLE_OCR_SCALE);
  if (!scale) {
    const int m = std::max(cw, ch);
    if (m <= kTinyCropSide) {
      s = std::max(s, kTinyCropScale);
    } else if (m <= kSmallCropSide) {
      s = std::max(s, kSmallCropScale);
    }
  }
  cv::Mat enlarged;
  cv::resize(bgr(cv::Range(y1, y2), cv::Range(x1, x2)), enlarged, cv::Size(), s, s, cv::INTER_CUBIC);
  if (enlarged.channels() >= 3) enlarged = with_channels_reversed(enlarged);
  const std::optional<std::vector<py::Text>> rows = engine_rows(engine, enlarged);
  if (!rows) return {};
  const py::Text text = py::strip(py::join(U" ", *rows));
  if (!scale && text.size() == 1 && k::SHORT_REPLY_OCR_FIX.contains(text) && !k::VALID_SHORT_REPLY.contains(text)) {
    const py::Text retry = py::strip(ocr_crop_text(bgr, rect, kRetryScale, ocr_engine));
    if (k::VALID_SHORT_REPLY.contains(retry)) return retry;
  }
  if (text.size() == 1) return normalize_short_reply_ocr(text);
  return text;
}

}  // namespace kx::chatlens
