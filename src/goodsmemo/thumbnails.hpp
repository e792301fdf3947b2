// Thumbnails of the select page: which image controls are media thumbnails
// with their checkbox row in view, which of them are photos (no video label
// beside them), and the photos of one screen in reading order.
#pragma once

#include <string>
#include <utility>

#include "goodsmemo/select_frame.hpp"

namespace kx::goodsmemo {

// (accepted, reason).
using Verdict = std::pair<bool, std::string>;

// The list bounds as a caller hands them: absent, or a value that did not
// unpack into three numbers (the error's text).
struct BoundsArg {
  bool given = false;
  ListBounds value;
  std::string error;
};

Verdict is_media_thumbnail_image(const Env& env, kx::platform::uia::Control& ctrl, const BoundsArg& bounds,
                                 bool quiet);
Verdict is_photo_thumbnail_image(const Env& env, kx::platform::uia::Control& ctrl, const Controls* controls,
                                 const BoundsArg& bounds, bool quiet);
// A text "视频…" or "…视频 12秒" beside the image. No list: false.
bool is_video_thumbnail_nearby(kx::platform::uia::Control& ctrl, const Controls* controls);
// (width, height, 40-pixel column band of the centre); (0, 0, 0) on error.
std::tuple<int, int, int> stable_image_feature(kx::platform::uia::Control& ctrl);
Controls collect_select_page_media_images(const Env& env, Hwnd hwnd, const Controls& controls);

inline BoundsArg bounds_given(const ListBounds& b) { return BoundsArg{true, b, {}}; }

}  // namespace kx::goodsmemo
