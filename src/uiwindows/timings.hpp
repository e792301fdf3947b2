// Every wait of the Moments window, the Moments post and the built-in
// browser, in seconds of the platform clock.
#pragma once

namespace kx::uiwindows::timings {

// Moments window: the pause after a coarse and after a fine wheel step of
// the next-page scroll, and the most wheel steps one phase takes before it
// gives up and lets the listing run on what the feed shows.
inline constexpr double kCoarseScrollPause = 0.05;
inline constexpr double kFineScrollPause = 0.01;
inline constexpr int kScrollStepCap = 200;

// Moments post: the whole budget for getting a comment into the input box,
// how often a box that has not opened yet is looked for, and how long (and
// how often) a paste is watched for before it is tried again; a paste shows
// in the box with a delay.
inline constexpr double kCommentBudget = 5.0;
inline constexpr double kCommentBoxPoll = 0.1;
inline constexpr double kPasteLandWait = 1.5;
inline constexpr double kPasteLandPoll = 0.1;

// Built-in browser: the wait for a square tab-strip button, the wait for
// the forward item of the more menu, and the pause after a click on "更多".
inline constexpr double kAddressBudget = 10.0;
inline constexpr double kAddressPoll = 0.1;
inline constexpr double kForwardBudget = 10.0;
inline constexpr double kMenuOpenPause = 0.5;

}  // namespace kx::uiwindows::timings
