/*
 * Holds the place of the late pass list: a call goes straight to `not_built_yet`, whatever the
 * arguments.
 */
#include "chatlens/borrowed/_finalize_message_list_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items finalize_message_list_items(const Items&, const Boxes&, FPoint, double, const cv::Mat&, const OcrEnginePtr&) { not_built_yet("_finalize_message_list_items"); }

}  // namespace kx::chatlens
