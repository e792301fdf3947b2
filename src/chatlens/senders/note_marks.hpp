// The marks a nickname is now and then dressed in ("♪Jack王♪",
// "张三-Sales♪", "李♡强"), which the page engine's glyphs lack: it reads the
// row without them.  The row's ink still shows each mark, a glyph of its
// own between blank columns: a note, its solid head low on its left and its
// stem and flag leaning right; a heart's outline, two lobes at its top, its
// middle hollow, its sides closing to a point low in its middle.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

inline constexpr char32_t kNoteMark = U'\u266A';
inline constexpr char32_t kHeartMark = U'\u2661';

struct MarkGlyph {
  IRect ink;      // local pixels, x2 and y2 exclusive
  char32_t mark;  // kNoteMark or kHeartMark
};

// Each glyph of the nickname row `ink` (local pixels, x2 and y2 exclusive)
// drawn as such a mark, left to right.  Nothing with an unmeasured look.
std::vector<MarkGlyph> mark_glyphs(const cv::Mat& bgr, IRect ink, const PageLook& look);

}  // namespace kx::chatlens
