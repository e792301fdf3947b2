// Two text items one above the other that a band of the chat background
// parts: each lies in a bubble of its own, whatever their texts suggest.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Between the bottom of `upper` and the top of `lower` (local rects), does a
// band of rows showing the screenshot's background (its measured look, see
// pixels/bubble_fill.hpp) run across the columns the two share, as the gap
// between two bubbles does?  The band is two rows at 100 % display scale,
// scaled with the look.  False without an image; std::invalid_argument for
// an image that is not 8-bit three-channel.
bool background_band_parts(const cv::Mat& bgr, IRect upper, IRect lower);
// Does every row of the local rect `r` that shows the background lie inside
// one bubble: its fill stands near both ends of the row, within a bubble's
// padding of the rect's sides?  A quote panel drawn close to the background
// is such a band; the gap between two bubbles of a column shows the
// background beside the rect too.  Rows above the first row of content or
// below the last are the rect's margin.  False for a rect of no content.
bool background_rows_framed_by_a_bubble(const cv::Mat& bgr, IRect r);
// The same for two items' screen rects (the screenshot's top-left pixel at
// `origin`).
bool background_band_between(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin);
// Does such a band part the two items and run out past their bubbles'
// sides, no fill framing it as a bubble's fill frames a quote panel drawn
// close to the background?  Then they lie in two bubbles, or on the
// background apart, whatever else their pixels seem to show.
bool band_parts_two_bubbles(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin);

// Does the item's rect lie mostly on something other than the chat
// background (a bubble's fill, a picture)?  A text under a band of
// background that lies on a fill is in a bubble of its own.  False without
// an image.
bool item_lies_on_a_fill(const cv::Mat& bgr, const PseudoItem& item, FPoint origin);

// Both: a band of background above `lower`, which lies on a fill of its own.
bool lower_item_in_a_bubble_of_its_own(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower,
                                       FPoint origin);
// Does the bubble read as `outer` (local) hold `inner` too: `inner` lies
// within it (a slack of 2 px at 100 %, scaled), and no band of the chat
// background stands between `inner` and the outer's top or bottom across
// the inner's columns, so that one fill runs through both?  False without
// an image.
bool one_bubble_holds(const cv::Mat& bgr, IRect outer, IRect inner);

// The top row of the bubble that holds the local rect `line`: walking up from
// the line's top, the first row whose columns x1..x2 (the line's, inset) are
// the chat background ends the bubble.  At most `max_rise` rows are walked;
// none when no background row was met by then, or without an image.
std::optional<int> bubble_top_above(const cv::Mat& bgr, IRect line, int max_rise);

// The right end of the bubble along row y, walking right from column x:
// the first of a few columns in a row that are the chat background.  `x`
// itself when there is no image or y lies outside it.
int bubble_right_end(const cv::Mat& bgr, int y, int x);

}  // namespace kx::chatlens
