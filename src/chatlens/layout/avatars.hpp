// Avatars beside messages: a contact's avatar (often a letter on a coloured
// square) stands at the view's left edge, the user's own at the right edge.
// Neither the tile nor what the OCR engine reads on it is message content.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/layout/columns.hpp"

namespace kx::chatlens {

// The avatar tiles of a chat screenshot (local pixels, x2 and y2
// exclusive): square patches of one colour that is neither the chat
// background nor a bubble's, standing clear inside an edge strip of the view.
std::vector<IRect> find_avatar_tiles(const cv::Mat& image_bgr);

// The tiles of `image_bgr` that another thread of the analysis found: within
// the analysis open on this thread, find_avatar_tiles gives them from now on.
void adopt_avatar_tiles(const cv::Mat& image_bgr, std::vector<IRect> tiles);

// The message column edges beside the avatar tiles of a screenshot `img_w`
// wide: a bubble's text starts within a gap right of the left tiles and
// ends within a gap left of the right ones.  A side without tiles stays unset.
MeasuredColumnEdges column_edges_beside_avatars(const std::vector<IRect>& tiles, double img_w);

// The largest side of an avatar tile in a screenshot of `look`, in px.
int largest_avatar_side(const PageLook& look);

// Does a tile cover at least half of `rect` (local pixels)?  Such a rect is
// that avatar (or a piece of it): neither a bubble nor a picture.
bool lies_on_avatar_tile(IRect rect, const std::vector<IRect>& tiles);

// The rect less the tiles it reaches into from the view's middle: a tile
// at the left edge moves its left side to the tile's right edge, one at the
// right edge its right side to the tile's left edge.  A rect that runs
// past the tile on both sides (a row across the view) keeps its sides.
IRect cut_off_avatar_tiles(IRect rect, const std::vector<IRect>& tiles);

// The lines less those whose centre lies on a tile.
Boxes drop_lines_on_tiles(const Boxes& boxes, const std::vector<IRect>& tiles);

// The lines less those read on a tile: the centre on it and at least half
// the line's box within it or within the tiles together (an avatar's
// letter, a file icon's label, the letters of a column of avatars read as
// one line down it).  A
// longer line that a small "tile" only crosses (a bold glyph of a quote's
// author line, which the tile finder may take for one) is text.
Boxes drop_lines_read_on_tiles(const Boxes& boxes, const std::vector<IRect>& tiles);

// The lines less those that lie within the look's column of avatar tiles
// on either side (a slack of 2 px at 100 %) and outside the message column
// beside them (left of a received bubble's left edge, right of an own
// bubble's right edge): the letter read on a tile that the tile finder
// passed over stands where the other tiles stand, and no message, nickname
// row or centred row does.  A side whose column edge the look did not
// measure keeps its lines.
Boxes drop_lines_in_avatar_columns(const Boxes& boxes, const PageLook& look);

}  // namespace kx::chatlens
