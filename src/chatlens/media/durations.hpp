// Video duration badges that OCR read as items of their own: dropped where
// they lie on or beside a thumbnail, and given to the thumbnail they lie on
// in the left part of the view, which becomes a video.
//
// The position tests work in screenshot pixels: item rects are screen
// pixels, so the capture origin is taken off before a rect is compared with
// a share of the screenshot width (the origin defaults to none for callers
// whose rects are already local).
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items prune_media_overlay_durations(const Items& items, double img_w = 0, FPoint origin = {0.0, 0.0});
bool is_left_media_duration(const PseudoItem& it, double img_w, FPoint origin = {0.0, 0.0});
Items attach_video_durations_and_reclassify(const Items& items, double img_w, FPoint origin = {0.0, 0.0});

}  // namespace kx::chatlens
