// What of a session-list screenshot belongs to no conversation row: the
// search field and the pane's name above the rows, and the rows the view's
// top or bottom edge cuts so far that their title or preview does not show.  Both are
// told from the screenshot's pixels and the list's measured text column;
// without a screenshot every line and row stays.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/colour.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/lists/session_avatars.hpp"

namespace kx::chatlens {

// The list's background: the colour most of the column just inside the
// list's right edge shows (the rows end on it; a pinned or selected row's
// shade is a few rows' only).
BgrF session_list_background(const cv::Mat& bgr);

// What the rules read of the list: its text column and its background.
struct ListGeometry {
  TextColumn column;
  BgrF background;
};

// The lines without those of the header: a line drawn on a field (a flat
// fill that ends, on the background, short of the list's right edge, as a
// search field does; a pinned or selected row's shade runs to the edge) or
// one above the rows that begins far left of their text column (the pane's
// name, where the rows show their avatars).
Boxes drop_header_lines(const Boxes& lines, const cv::Mat& bgr, const ListGeometry& list);

// The lines with a badge the engine read together with the title beside it
// ("99+吴敏": a line that begins left of the text column with an unread
// count and goes on past the column's edge) cut into the badge and the title.
Boxes split_badges_read_with_titles(const Boxes& lines, const TextColumn& column);

// The rows without the first and the last when the view cuts off its
// title: it has no line in the text column that shows whole and is drawn
// in the titles' ink (a row showing only its time, or only its preview,
// whose ink is the previews' lighter one); and without the last when the
// view's bottom edge hides its preview (no preview line of it shows whole
// where the other rows' previews end past the edge): a row is read whole
// or not at all.
std::vector<Boxes> drop_rows_cut_by_view(std::vector<Boxes> rows, const cv::Mat& bgr, const ListGeometry& list);

}  // namespace kx::chatlens
