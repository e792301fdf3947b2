// The note mark ("♪") a nickname is now and then dressed in ("♪Jack王♪",
// "张三-Sales♪"), which the page engine's glyphs lack: it reads the row
// without it.  The row's ink still shows the mark, a glyph of its own
// between blank columns: a solid head low on its left, a stem rising on its
// right with the flag at its top, no ink high on its left.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

inline constexpr char32_t kNoteMark = U'\u266A';

// The ink of each glyph of the nickname row `ink` (local pixels, x2 and y2
// exclusive) drawn as a note mark, left to right.  Nothing with an
// unmeasured look.
std::vector<IRect> note_mark_glyphs(const cv::Mat& bgr, IRect ink, const PageLook& look);

}  // namespace kx::chatlens
