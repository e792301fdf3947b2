// Voice bubbles found from their sound-wave icon: a line that reads as a
// duration (with its seconds mark or without, the wave read as glyphs or
// not) is a voice bubble's label when the pixels show the wave beside it.
// The line then becomes a voice item with the bubble's rect, which sits in
// its column, before any pass can join it to a text bubble beside it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Is the item's line a duration beside a sound-wave icon?  The bubble's
// screen rect, else none; none without an image.
std::optional<IRect> voice_bubble_of_duration_line(const PseudoItem& it, const cv::Mat& image, FPoint origin);
// Does the item's bubble hold a further line of ink under the item's text,
// within its fill: a voice transcript's completion mark, small pale print
// the engine may miss?  False without a message bubble under the item, and
// for a bubble the view's bottom edge cuts.
bool ink_line_under_text_in_bubble(const PseudoItem& it, const cv::Mat& image, FPoint origin);
// A line read with glyphs on the side away from the wave ("“6 (" on a
// received bubble) may have misread its digits too: its label, the ink
// beside the wave, is read again alone by the crop engine, whose duration
// then names the bubble.
Items fit_voice_duration_lines_to_bubbles(const Items& items, const cv::Mat& image, FPoint origin,
                                          const OcrEnginePtr& engine = nullptr);
// A voice bubble that runs into the view's top or bottom edge is cut by it,
// no whole voice message: a voice item touching the edge is dropped, and so
// is a duration line there beside a sound wave; so is a voice item whose
// transcript the bottom edge cuts, with the transcript's message (a bubble
// right under it on its side that runs on past the edge, beside the voice's
// own avatar or without an avatar of its own where the view shows avatars,
// within a transcript's short gap under it where the view shows none;
// or a voice whose lowest bubble runs on past it).  A voice bubble the top
// edge cuts or hides takes its transcript with it: a voice item of no
// duration, on its side, starting within the transcript's gap under it or
// under the top edge.
Items prune_voice_items_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin);

}  // namespace kx::chatlens
