// Pictures told from videos: a thumbnail with a duration badge (read by OCR
// of the screenshot, or of the enlarged corner) or a play button becomes a
// video item named after its duration.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

// The video item that replaces thumbnail `it`: named "视频 " + duration + " "
// ("视频 " alone without a duration).
PseudoItem video_item_from(const PseudoItem& it, TextView duration);

// A whole-line duration read on the lower part of a local thumbnail rect
// (its badge), or "".
Text duration_from_boxes(const Boxes& boxes, const FRect& local);
// The lines that are no duration badge of the local thumbnail rect.
Boxes without_badge_lines(const Boxes& boxes, const FRect& local);

// The block's item as the block classifier makes it, except that a
// thumbnail whose duration badge is the only text it shows is no time stamp:
// the block without its badge lines is classified again, and when that makes
// it a picture or a video, the badge names the video.  `rect` is local.
PseudoItem classify_media_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w);

// The first duration read in the bottom-right corner of a local thumbnail
// rect, or "".
Text probe_media_duration_overlay(const cv::Mat& bgr, FRect rect, const OcrEnginePtr& ocr_engine = nullptr);
Text probe_media_duration_overlay(AnalysisContext& ctx, FRect rect, const OcrEnginePtr& ocr_engine);

Items reclassify_images_with_embedded_duration(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                               const cv::Mat& image_bgr = cv::Mat(),
                                               const OcrEnginePtr& ocr_engine = nullptr);
Items reclassify_images_with_embedded_duration(const Items& items, const Boxes& boxes, FPoint origin,
                                               AnalysisContext& ctx, const OcrEnginePtr& ocr_engine);

}  // namespace kx::chatlens
