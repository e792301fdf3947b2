// The client's Moments window ("SnsWnd"): its main controls, the post items
// of its feed, and the wheel scroll to the next page of posts.
#pragma once

#include <vector>

#include "uiwindows/controls.hpp"

namespace kx::uiwindows {

inline constexpr std::u32string_view kMomentsClass = U"SnsWnd";

struct MomentsControls {
  ControlPtr tools;    // the tool bar
  ControlPtr feed;     // the pane that holds the post list
  ControlPtr refresh;  // the tool bar's refresh button
};

// The tool bar, post pane and refresh button of a bound Moments window.
MomentsControls moments_controls(const ControlPtr& window, Host& host);

// The post items the feed shows now, in list order.
std::vector<ControlPtr> post_items(const ControlPtr& feed, Host& host);

// Wheel notches of one coarse and one fine scroll step.
struct ScrollSpeeds {
  int coarse = 3;
  int fine = 1;
};

// Scrolls the feed until the post after `last_listed` stands first: coarse
// steps until that post stands first, then fine steps until it has left the
// top. A phase also ends when a step moves nothing (the feed's end), when
// the post is no longer shown (a step carried it past the top) or after the
// step cap. An open comment box gets Esc before every step.
void scroll_past(const ControlPtr& window, const ControlPtr& feed, const RuntimeId& last_listed,
                 const ScrollSpeeds& speeds, Host& host);

}  // namespace kx::uiwindows
