// The bubble a message's text sits on, read from the pixels around the text:
// its fill colour and how far the fill reaches left and right on the rows of
// the text.  Which edge of the view the bubble keeps close to, and whether
// its fill is the own bubbles' green or blue, say whose message it is,
// however wide the text runs.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

struct TextBubble {
  int x1 = 0, x2 = 0;        // the fill's reach on the text's rows (local, x2 exclusive)
  cv::Vec3b fill;            // blue, green, red
  bool own_colour = false;   // the fill is a sent bubble's green or light blue
  double row_share = 0.0;    // share of the rect's rows whose left end lies on the fill
};

// The bubble under the text of `local` (a text or bubble rect, local
// pixels, x2 and y2 exclusive): the most frequent colour of the rect when it
// is neither the chat background nor a photo's scatter, followed out to
// either side along every row whose end lies on it.  nullopt for text on
// the background (a time, a notice, nickname rows), a picture, or a rect
// off the image.
std::optional<TextBubble> bubble_around_text(const cv::Mat& bgr, IRect local);

// The rows of `bubble` (found under the text of `local`) from the text up
// and down while its fill shows just inside both of its ends, in its
// padding, where no glyph of its text reaches: ink on the background right
// above the bubble (a nickname row drawn close over it) or a message below
// it are not the bubble's, whatever gap the client leaves.  Local rows, the
// bottom exclusive; `local`'s own rows at least.
struct BubbleRows {
  int top = 0, bottom = 0;
};
BubbleRows bubble_rows_around(const cv::Mat& bgr, const TextBubble& bubble, IRect local);

// The bubble an item's rect lies on: the rect lies mostly on a fill, no band
// of the chat background across it, and bubble_around_text finds the fill.
// nullopt without an image.
std::optional<TextBubble> bubble_under_item(const cv::Mat& bgr, const PseudoItem& it, FPoint origin);

// Does the item's text lie on one message bubble: a received or own
// bubble's fill (no avatar tile, file icon or picture) under its rect, or
// under the middle half of its columns, where a short reply's text stands
// whether the rect is the text's, its bubble's or a little wider than the
// bubble?  Its text is then that bubble's message, however short.  False
// without an image.
bool text_on_a_message_bubble(const cv::Mat& bgr, const PseudoItem& it, FPoint origin);

// Does the text of `local` (local pixels, x2 and y2 exclusive) sit on a
// received or own message bubble's fill: the fill bubble_around_text finds,
// or the pixels between its glyphs that show a message fill?  A card drawn
// in a fill of its own (a transfer's orange) does not.  False without an
// image.
bool sits_on_message_fill(const cv::Mat& bgr, IRect local);
// The same, given what bubble_around_text(bgr, local) found.
bool sits_on_message_fill(const cv::Mat& bgr, IRect local, const std::optional<TextBubble>& bubble);

// Do the text lines of `upper` and of `lower` (local rects, `upper` above)
// stand on one message bubble: the same message fill under each, reaching
// to the same ends on their rows, and that fill running down the bubble's
// ends from the upper lines to the lower with no band of the chat
// background across them?  The lines of one message its sender broke with
// a blank line or a short head line are; two bubbles stacked at any gap of
// the client's are not.  False without an image or a measured look.
bool lines_share_one_bubble(const cv::Mat& bgr, IRect upper, IRect lower);

// Does the local rect lie within one message bubble: the bubble under its
// lowest line's rows has its message fill run up its ends past the rect's
// top, and every row of the chat background's colour in the rect has that
// fill near both ends (a quote block's panel drawn in the background's
// grey, over its reply, or a quoted picture's thumbnail)?  False without an
// image.
bool rect_within_one_message_bubble(const cv::Mat& bgr, IRect local);

// The side of the view such a bubble keeps to: "right" for an own fill,
// else the side whose edge of the view is clearly nearer; nullopt for a
// bubble about as far from both (a centred notice).
std::optional<Text> side_of_text_bubble(const TextBubble& bubble, int img_w);

}  // namespace kx::chatlens
