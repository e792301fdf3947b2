// Crop OCR of received text bubbles: truncated texts re-read from an
// enlarged crop of their bubble, very flat fragments of one bubble joined
// and re-read, unfinished one-line addresses completed; and the pruning of
// message items that a crop read made from a whole chat column.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

Items refine_text_items_with_crop_ocr(const Items& items, const cv::Mat& image_bgr, FPoint origin,
                                      const OcrEnginePtr& ocr_engine = nullptr);
// Within the list analysis, `rows` are the page's OCR rows (local pixels): a
// crop whose every mark they read already, with high scores and within the
// item's text, is not read again (cropocr/row_coverage.hpp).  Empty rows
// read every crop.
Items refine_text_items_with_crop_ocr(const Items& items, AnalysisContext& ctx, FPoint origin,
                                      const OcrEnginePtr& ocr_engine, const Boxes& rows);
Items prune_mega_text_message_items(const Items& items, double img_h);
// With the screenshot: a message item that its rect shows to be one bubble
// (a long message, a file card at a large scale) is kept whatever its size.
Items prune_mega_text_message_items(const Items& items, AnalysisContext& ctx, FPoint origin);
Items refine_fragmented_bubble_messages(const Items& items, const cv::Mat& image_bgr, FPoint origin, double img_w,
                                        const OcrEnginePtr& ocr_engine = nullptr);
Items refine_fragmented_bubble_messages(const Items& items, AnalysisContext& ctx, FPoint origin, double img_w,
                                        const OcrEnginePtr& ocr_engine, const Boxes& rows);

}  // namespace kx::chatlens
