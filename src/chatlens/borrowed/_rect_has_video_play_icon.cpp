/*
 * Gives no true or false answer, since its whole body is the not_built_yet call with its name.
 */
#include "chatlens/borrowed/_rect_has_video_play_icon.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

bool rect_has_video_play_icon(const cv::Mat&, FRect) { not_built_yet("_rect_has_video_play_icon"); }

}  // namespace kx::chatlens
