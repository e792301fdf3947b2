// The play button of a chat video thumbnail, told from the pixels alone: a
// circle near the thumbnail's middle whose right half is brighter than its
// left (the triangle) and whose rim carries edges.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// (score 0..5, {"d", "asym", "ring_e", "r", "p2"} of the best circle; empty
// when no circle was accepted).  `rect` is local, x2 and y2 exclusive.
using PlayIconInfo = std::map<std::string, double>;
std::pair<int, PlayIconInfo> video_play_icon_score(const cv::Mat& bgr, FRect rect);
bool rect_has_video_play_icon(const cv::Mat& bgr, FRect rect);

// The centre of the play mark that `rect_has_video_play_icon` finds in
// `rect`, in the screenshot's pixels; nullopt when it finds none.  The
// client draws the mark at the thumbnail's centre.
std::optional<FPoint> video_play_mark_centre(const cv::Mat& bgr, FRect rect);

}  // namespace kx::chatlens
