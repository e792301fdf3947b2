// A drawing in a block of print: a sticker's or a card's figure (a face, an
// animal, an object in flat colours) over the word it carries.  Its ink is
// neither the block's own ground nor the chat background and its patch is
// far bigger than a glyph, where a text bubble's only ink is its lines (an
// emoji among them stands a glyph high).
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

struct InkPatch {
  cv::Rect box;  // local pixels
  int pixels = 0;
  cv::Rect drawing;  // the box of it and of the patches side by side with it of a good share of its size
};

// Within an analysis, the largest patch of ink in `rect` off the
// boxes of `lines` (local pixels): pixels that are not the chat background
// and, on a block with a sheet of its own (not `on_background`, or one
// whose edges mostly show one colour), lie a few colour tolerances off its
// ground (the most frequent colour along its edges), thin strokes (glyph remnants, a bubble's anti-aliased edge)
// opened away, with the box of the whole drawing (a few flat shapes side by
// side).  nullopt where there is none, or for an unmeasured look.
std::optional<InkPatch> largest_ink_patch(const cv::Mat& bgr, IRect rect, const Boxes& lines, const PageLook& look,
                                          bool on_background = false);

// Does the line stand under `patch` (reaching up into it by a quarter of a
// glyph at most, or over its lower half, a drawing going on behind its
// word) with its middle near the patch's middle column (a glyph height or
// 15 % of the patch's width off at most)?  `unit` is the glyph height.
bool stands_centred_under(const OcrBox& line, cv::Rect patch, double unit);

// Within an analysis, does the block at `rect` show a drawing over its
// print: an ink patch several glyphs high and wide that fills a good share
// of its box, every line of `lines` under the drawing it is part of and
// centred under it?  False
// without lines.  A block drawn straight on the background
// (`on_background`) has the background for its ground, whatever colour its
// figure shows most (a white cat's body): all of it off the background is
// ink.
bool shows_drawing_over_print(const cv::Mat& bgr, IRect rect, const Boxes& lines, bool on_background = false);

}  // namespace kx::chatlens
