// Pictures above every line the page OCR read: a received picture at the
// view's top whose nickname row the edge cut, or whose run began above the
// view.  No line names its sender, and no segment holds it.
#pragma once

#include "chatlens/flat/builder_emit.hpp"

namespace kx::chatlens {

// Picture items (screen pixels, no sender) for the blocks of the received
// column above the topmost OCR line: blocks that start at the nickname
// column, wider than a sticker and taller than one (or cut by the view's
// top), that hold no line and show a picture's texture rather than a
// bubble's flat fill.  Empty without a nickname row to place the column.
Items flat_ocr_leading_pictures(const FlatSegments& segments, const EmitContext& ctx);

}  // namespace kx::chatlens
