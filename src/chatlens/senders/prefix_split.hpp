// A sender glued to the front of a received message's Name moves into the
// item's "sender" extra; and the test by which a left OCR cluster is told
// as a nickname row.
#pragma once

#include <utility>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (body, sender) at a leading nickname of the plain shape; the sender as read.
std::pair<Text, Text> split_name_sender(TextView name);
PseudoItem try_split_embedded_sender(const PseudoItem& it);
// Depends on the joined text alone.
bool is_left_sender_row_cluster(TextView joined, const Boxes& sub, const Boxes& col_boxes, double x1, double y1,
                                double x2, double y2);

}  // namespace kx::chatlens
