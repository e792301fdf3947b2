/*
 * Takes the full argument list callers will need but uses none of it; the call ends in
 * not_built_yet with the function's name.
 */
#include "chatlens/borrowed/_recover_bottom_tail_messages.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items recover_bottom_tail_messages(const Items&, const cv::Mat&, const Boxes&, IPoint, int, OcrEnginePtr) { not_built_yet("_recover_bottom_tail_messages"); }

}  // namespace kx::chatlens
