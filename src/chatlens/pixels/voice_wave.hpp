// The sound-wave icon of a voice bubble, told from the pixels.  A voice
// bubble holds its duration and, on the side towards the avatar, the icon:
// a narrow group of ink (a dot and two arcs) apart from the digits.  A text
// bubble of a bare number holds the digits alone.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// A voice bubble and its label: the ink beside the wave (the duration), on
// the text line's rows.  Local pixels, x2 and y2 exclusive.
struct VoiceBubble {
  IRect bubble;
  IRect label;
  bool wave_on_left = true;  // a received bubble's wave; a sent one's is on the right
};

// The bubble around the text line `line` (screenshot-local pixels) when it
// holds a sound-wave icon beside the text; none without one, without an
// image, or for a line off the image.
std::optional<VoiceBubble> voice_bubble_with_wave(const cv::Mat& bgr, IRect line);

}  // namespace kx::chatlens
