// Whether a block of the screenshot is a chat picture the item list lacks:
// big and textured enough and not covered by text, not already stood for by
// a media item, and not a small rect lying on a file card.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A textured block of picture size whose OCR text is sparse (`rect` local).
bool rect_looks_like_chat_image(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr);

// A picture, video or media item holds the rect's centre or overlaps it by
// `min_iou`.
bool rect_covered_by_media_items(IRect rect, const Items& items, IPoint origin, double min_iou = 0.22);

// The looser acceptance of the picture injection: a chat picture anywhere,
// or a textured, sparsely read block in the left half.  `bgr` must be an image.
bool rect_passes_image_inject_heuristic(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w);

// The strip of a picture scrolled partly out of view, of any shape: cut by
// the view's top or bottom edge, textured and sparsely read.
bool is_cut_picture_strip(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr);

// The rect overlaps a file-message card of the list, or lies on its icon.
bool item_overlaps_file_message(const Items& items, IRect rect, IPoint origin, double min_iou = 0.08);

}  // namespace kx::chatlens
