// Pictures above every line the page OCR read: a received picture at the
// view's top whose nickname row the edge cut, or whose run began above the
// view.  No line names its sender, and no segment holds it.
#pragma once

#include "chatlens/flat/builder_emit.hpp"

namespace kx::chatlens {

struct LeadingPictures {
  Items items;         // pictures and videos, screen pixels, no sender
  Boxes badges;        // the duration lines that named a video's length
};

// The blocks of the received column above the topmost OCR line that is no
// video's duration badge: blocks that start at the nickname column, wider
// than a sticker and taller than one (or cut by the view's top), that show
// a picture's texture rather than a bubble's flat fill or words on the chat
// background, and hold no line but at most one duration badge, which makes
// the block a video.  Empty without a nickname row to place the column.
LeadingPictures flat_ocr_leading_pictures(const FlatSegments& segments, const EmitContext& ctx);

// The segments less the content rows of these badge lines, and less the
// segments that held nothing else.
FlatSegments flat_ocr_segments_without_badges(const FlatSegments& segments, const Boxes& badges);

}  // namespace kx::chatlens
