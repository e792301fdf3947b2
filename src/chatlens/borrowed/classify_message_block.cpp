/*
 * Ignores the rect, boxes and pixels and ends in not_built_yet, so no kind is chosen.
 */
#include "chatlens/borrowed/classify_message_block.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

PseudoItem classify_message_block(IRect, const Boxes&, const cv::Mat&, int) { not_built_yet("_classify_message_block"); }

}  // namespace kx::chatlens
