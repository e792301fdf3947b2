/*
 * None of the items, boxes or pixels are read; the body only reports its name through
 * not_built_yet and yields no list.
 */
#include "chatlens/borrowed/_recover_missing_message_items_from_ocr.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items recover_missing_message_items_from_ocr(const Items&, const Boxes&, IPoint, int, const cv::Mat&) { not_built_yet("_recover_missing_message_items_from_ocr"); }

}  // namespace kx::chatlens
