/*
 * Leaves through not_built_yet, whose [[noreturn]] mark lets this Text function omit a return.
 */
#include "chatlens/borrowed/ocr_wechat_sender_above_rect.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Text ocr_wechat_sender_above_rect(const cv::Mat&, IRect, OcrEnginePtr, int) { not_built_yet("_ocr_wechat_sender_above_rect"); }

}  // namespace kx::chatlens
