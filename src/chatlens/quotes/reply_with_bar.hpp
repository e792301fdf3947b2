// The quote-reply Name of one message item on which a quote bar was found,
// from where its OCR lines lie relative to the bottom of the quote block.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/quotes/quote_name.hpp"

namespace kx::chatlens {

// Lines above the quote bottom are the author and the quoted text, lines
// below it the reply; "图片" stands for a quoted picture.  Falls back on the
// name-only writer when the lines give too little.
py::Text format_quote_reply_with_bar(const PseudoItem& it, py::TextView name, const cv::Mat& bgr, FPoint origin,
                                     const Boxes& boxes, const QuoteBarInfo& bar);
py::Text format_quote_reply_with_bar(const PseudoItem& it, QuoteNameReader& name, const cv::Mat& bgr, FPoint origin,
                                     const Boxes& boxes, const QuoteBarInfo& bar);

}  // namespace kx::chatlens
