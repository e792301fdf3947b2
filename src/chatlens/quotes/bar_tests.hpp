// Quote-bar questions about items: does this item, or this group of items
// taken as one bubble, carry a quote bar; does a message's Name or bubble
// hold a quote block; does the quote zone right of a bar show a picture; and
// which OCR lines lie on an item.
//
// Each question has a form over a QuoteBarScanner, which the passes share
// across one call so that no rect is scanned twice, and a plain form.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/quotes/bar_detector.hpp"
#include "chatlens/quotes/quote_name.hpp"

namespace kx::chatlens {

// The item's whole rect; for a message whose text reads like a quote-block
// line, also the rect grown below it.  Only message and picture kinds.
std::optional<QuoteBarInfo> item_has_quote_vertical_bar(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin);
std::optional<QuoteBarInfo> item_has_quote_vertical_bar(const PseudoItem& it, const cv::Mat& bgr, FPoint origin);

// A bar left of the item's lines: in its rect grown left by a quote
// panel's indent (a rect cut to the panel's lines leaves the bar out).
std::optional<QuoteBarInfo> bar_left_of_item_lines(const PseudoItem& it, QuoteBarScanner& scanner, FPoint origin);

// The items' union, its upper part, then (under the same text gate, on the
// first item's name) the first item's grown rect.  Items of any kind.
std::optional<QuoteBarInfo> group_has_quote_vertical_bar(const Items& items, QuoteBarScanner& scanner, FPoint origin);
std::optional<QuoteBarInfo> group_has_quote_vertical_bar(const Items& items, const cv::Mat& bgr, FPoint origin);

// A bar in the item's bubble (its rect, or for a low item the rect extended
// upwards), else a quote tail or a quote-shaped Name.
bool message_name_has_quote_block(QuoteNameReader& name, QuoteBarScanner& scanner, std::optional<IRect> local_rect);
bool message_name_has_quote_block(py::TextView name, const cv::Mat& bgr = cv::Mat(),
                                  std::optional<IRect> local_rect = std::nullopt);

// The zone right of the bar, from the item's upper part to the quote
// block's bottom, has edges or contrast enough to be a thumbnail.
bool quote_zone_has_image_content(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar);

// The bar beside the block's first line (`lines` are the block's) when that
// line is a quote's author line ("Bob:"): looked for from the block's top to
// two lines' height under the author line, where the quote panel's own colour
// fills most rows, else to one line's height under it.  A thumbnail filling a narrow panel further down hides
// that colour from a look at the whole block.
std::optional<QuoteBarInfo> bar_beside_author_line(const cv::Mat& bgr, IRect rect, const Boxes& lines);

// The same bar beside the block's first line whatever it reads (an author
// line read without its colon).
std::optional<QuoteBarInfo> bar_beside_first_line(const cv::Mat& bgr, IRect rect, const OcrBox& first_line);

// Does the block show a quote bar with a reply below the quote block: a line
// read there, or where the engine read none, a reply line's height of ink in
// rows on the bubble's fill?  Then it is a quote reply's bubble, whatever
// thumbnail its quote panel holds: never a picture of its own.  `lines` are
// the block's lines (none when the engine read none of the bubble).
bool rect_holds_quote_reply(const cv::Mat& bgr, IRect rect, const Boxes& lines);

// Does the block hold a quote reply or a piece of one: a quote reply's
// bubble as above, or a quote panel, the bar beside its first line (an
// author line over a thumbnail whose texture a picture finder takes for a
// photo, the reply under the block)?  Never a picture of its own.
bool rect_holds_quote_part(const cv::Mat& bgr, IRect rect, const Boxes& lines);

// The last row of the quote block whose bar was found in the local rect:
// the bar's column followed down in the bar's own colour from where the
// detector stopped (it looks at the upper part only, so a quote of several
// lines goes on below); the detector's end without an image.
int quote_block_bottom(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar);

// On a measured page, does a panel of its own flat colour stand right of the
// bar in `rect`, down to the quote's bottom: a colour that none of the look's
// fills shows (a received quote's panel a shade darker than its bubble, an
// own quote's a lighter tint of it)?  False without a screenshot or a look.
bool panel_of_its_own_beside_bar(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar);

// Does the bar found in the local rect end, with its quote block, a reply
// line's height above the rect's bottom?  The bar's column is followed down
// from where the detector stopped (it looks at the upper part only).
bool quote_block_ends_above_bottom(const cv::Mat& bgr, IRect rect, const QuoteBarInfo& bar);

// A reply line (local rect) under its bubble's quote block: walking up from
// the line through the bubble to its top, a bar whose quote block ends above
// the line's centre.  The bar, and the bubble's rect from its top to the
// line's bottom, widened left to the bar.
struct QuoteBlockAbove {
  QuoteBarInfo bar;
  IRect bubble;
};
// `boxes` (the screenshot's OCR lines) let the bar be found beside the
// bubble's author line too.
std::optional<QuoteBlockAbove> quote_block_above_line(QuoteBarScanner& scanner, IRect line, const Boxes& boxes);

// The OCR lines touching the item's local rect grown by 6 px sideways and
// `y_slack` up and down, sorted stably by (top, left).
Boxes boxes_in_item_rect(const Boxes& boxes, const PseudoItem& it, FPoint origin, double y_slack = 4.0);

}  // namespace kx::chatlens
