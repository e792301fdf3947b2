// Nickname rows in their two forms: as items (a left item that holds only a
// nickname, a sender-row item) and as OCR boxes on one visual row (grouped
// into lines, measured, joined into one nickname, judged as a nickname line).
#pragma once

#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using BoxLines = std::vector<Boxes>;

// A small left item whose whole text is a nickname.
bool is_sender_only_item(const PseudoItem& it);
// Kind "sender", or a sender-only item.
bool is_sender_label_item(const PseudoItem& it);
// A sender row in any of its forms.
bool is_sender_label_row(const PseudoItem& it);

// Boxes grouped into text lines by their top edge (each joins the last line
// when within `y_tol` of that line's mean top); lines top-down, each left to
// right.
BoxLines cluster_ocr_lines_by_y(const Boxes& boxes, double y_tol = 8.0);
// (smallest x1, smallest y1, largest x2, largest y2); the line must not be empty.
FRect sender_line_bbox(const Boxes& line);
// The nickname that one line's boxes spell, in its normal form.
Text join_sender_line_boxes(const Boxes& line);
// The OCR line (joined text `text`, boxes `line`) is a nickname line.
bool line_looks_like_sender(TextView text, const Boxes& line, const cv::Mat& bgr = cv::Mat());

// A nickname line swallowed into the top strip of a left picture, video or
// media item: (nickname, local bottom y), or ("", 0.0).
std::pair<Text, double> find_sender_ocr_in_media_top_strip(const Boxes& boxes, const PseudoItem& it,
                                                          FPoint origin, double img_w);

}  // namespace kx::chatlens
