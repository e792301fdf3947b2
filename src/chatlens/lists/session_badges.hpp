// Unread badges and the selected row of the session list: badge lines told
// from row text, attached to one row each by vertical overlap, unread
// markers taken out of texts, and the green-tinted row of the open chat.
#pragma once

#include <optional>
#include <set>
#include <utility>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The default share of the width that holds the avatar column.
inline constexpr double kBadgeLeftRatio = 0.32;

// An unread count 1..999 written as "4", "11条" or "[11条]"; nullopt otherwise.
std::optional<int> parse_badge_count(TextView text);

// The text without its "[N条]" markers (each leaves a blank, blank runs
// collapse) and the largest marker number (nullopt without a marker).
std::pair<Text, std::optional<int>> strip_unread_markers(TextView text);

// A small badge count line in the avatar column.
bool is_badge_num_box(const OcrBox& b, int img_w, double left_ratio = kBadgeLeftRatio);

// (body lines, badge lines), each in input order.
std::pair<Boxes, Boxes> split_session_badge_boxes(const Boxes& boxes, int img_w);

// The badges with the cap mark read as the capped badge "99+": the client
// draws the mark on that badge alone, so "+66" is a misread 99+.
Boxes read_capped_badges_as_cap(const Boxes& badges);

// The badge a reading of digits and cap marks shows: the reading when it is
// a count, the capped badge "99+" when it holds the cap mark among digits
// ("1+66"), nullopt otherwise.
std::optional<Text> badge_reading(TextView text);

// Badges are identified by their index in `badges`; `used` holds the
// indices already attached to a row (one set for one list).  The free badge
// that best overlaps the row (or whose centre lies within 8 px of it) is
// attached: its index joins `used` and its count is the answer.
std::optional<int> match_badge_to_row(const Boxes& badges, int ry1, int ry2, std::set<int>& used);

// The row band's middle columns have the green tint of the open chat.
bool row_is_selected_green(const cv::Mat& bgr, int y1, int y2);

}  // namespace kx::chatlens
