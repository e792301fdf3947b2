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
// The bottom of the lowest duration badge read inside the local thumbnail
// rect: the frame reaches at least that far down.  nullopt: none read.
std::optional<double> badge_bottom_in(const Boxes& boxes, const FRect& local);

// Is the block at `rect` (local) a frame holding `hit`, its lines: a
// duration badge in a bottom corner, and no line on a message bubble's
// fill?  Its lines over the badge are then the frame's (a title card's
// print), no bubble's under a picture.
bool is_badged_frame(IRect rect, const Boxes& hit, const cv::Mat& bgr);

// The lines of `hit` (local) that a video's frame at `rect` shows: those
// whose middle lies on the frame, off any message bubble's fill, but for a
// nickname row along its top that the block took in (its badge, a title
// card's print, a screen recording's print).
Boxes video_frame_lines(const Boxes& hit, IRect rect, const cv::Mat& bgr);

// `boxes` (local) without the lines whose glyphs the view's edge cuts
// (pixels/view_edges.hpp), but for a whole duration read on a thumbnail
// cut there, off the background and off any message bubble's fill: a
// badge's pill or a photo under it crosses the edge row, not its glyphs.
Boxes drop_cut_lines_keeping_badges(const Boxes& boxes, const cv::Mat& bgr);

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
