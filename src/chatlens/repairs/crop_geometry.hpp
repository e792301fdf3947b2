// The tests and geometry that crop OCR of text bubbles shares: is a text
// cut off or several messages; where is the bubble around an OCR line, and
// is a crop rect one bubble's worth.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

bool item_is_thin_ocr_fragment(const PseudoItem& it);
bool is_reasonable_single_bubble_crop_rect(FRect rect, double img_w = 0, double img_h = 0);
bool crop_text_looks_like_multi_message(TextView text);
// The crop rect (screen pixels) that covers the whole bubble of a line:
// the short text bubble around it when one is found, else a band of fixed
// proportions centred on it; either kept to the rows of the bubble the line
// lies on when the screenshot shows one.
IRect expand_message_crop_rect(FRect rect, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {0.0, 0.0},
                               double img_w = 0);
IRect expand_message_crop_rect(FRect rect, AnalysisContext& ctx, FPoint origin);
bool message_seems_truncated(TextView name, FRect rect);

}  // namespace kx::chatlens
