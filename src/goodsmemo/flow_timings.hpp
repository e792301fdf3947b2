// The named waits and fixed numbers of the download flow and the batch
// picker, in seconds and pixels: the second half of the module's one table
// (timings.hpp holds the window, Save As and select-page services' half).
#pragma once

#include "goodsmemo/timings.hpp"

namespace kx::goodsmemo::timing {

// Entry.
inline constexpr double kRestartPromptTimeout = 2.5;
inline constexpr double kContentLoadTimeout = 30.0;
inline constexpr int kContentStableChecks = 2;
inline constexpr double kControlsReadyTimeout = 30.0;
inline constexpr int kMinControls = 6;

// Content-load wait.
inline constexpr double kContentPoll = 0.5;
inline constexpr double kContentSettle = 3.0;

// Restart prompt and close.
inline constexpr long kPromptSearchDepth = 18;
inline constexpr double kPromptNoWindowPause = 0.1;
inline constexpr double kPromptAbsentPause = 0.12;
inline constexpr double kPromptUnclickedPause = 0.15;
inline constexpr double kPromptAfterClick = 1.0;
inline constexpr double kCloseTimeout = 3.0;
inline constexpr double kCloseSearchCap = 2.0;
inline constexpr double kClosePoll = 0.1;

// Download-all path: (wait after the click, time-out for the control).
inline constexpr double kOpenPanelWait = 1.0, kOpenPanelTimeout = 18.0;
inline constexpr double kDownloadAllWait = 1.0, kDownloadAllTimeout = 60.0;
inline constexpr double kConfirmAllWait = 0.8, kConfirmAllTimeout = 300.0;
inline constexpr double kChooseWait = 1.0, kChooseTimeout = 20.0;
inline constexpr double kPostConfirmTimeout = 90.0;
inline constexpr double kSelectPageTimeout = 30.0;
inline constexpr double kNoticeAfterClick = 0.8;
inline constexpr int kNoticeButtonMinTop = 500;  // below the window's top

// Batch download.
inline constexpr double kAfterNoticePause = 0.5;
inline constexpr double kAfterLongPress = 0.35;
inline constexpr double kSaveButtonWait = 0.8, kSaveButtonTimeout = 20.0;
inline constexpr double kClearWait = 0.6, kClearTimeout = 12.0;
inline constexpr double kAfterBack = 1.0;
inline constexpr double kBackReadyTimeout = 10.0;
inline constexpr int kLostBatchRetries = 1;

// Batch accumulation.
inline constexpr double kEmptyReadPause = 0.5;
inline constexpr double kEmptyReadLimit = 30.0;

// Checkbox click.
inline constexpr int kTickColumnOffset = 38;
inline constexpr double kClickAfterMove = 0.05;
inline constexpr double kClickHold = 0.03;
inline constexpr double kClickAfterRelease = 0.25;

// Back control.
inline constexpr int kBackMinSide = 15, kBackMaxSide = 40;
inline constexpr int kBackCandidates = 3;
inline constexpr double kBackAfterClick = 0.8;

// Scroll step.
inline constexpr double kWheelRatioX = 0.88;
inline constexpr double kWheelRatioY = 0.5;
inline constexpr int kWheelPointInset = 8;
inline constexpr int kWheelDelta = 120;

// Scroll target.
inline constexpr long kPageFrameDepth = 30;
inline constexpr int kTargetMinWidth = 200, kTargetMinHeight = 250;
inline constexpr int kTargetSlack = 30;

// Scrolling to the ends.
inline constexpr int kToTopRounds = 15, kToTopSettled = 4;
inline constexpr double kToTopPause = 0.5;
inline constexpr int kToBottomRounds = 80;
inline constexpr double kToBottomPause = 0.3;

// Note-page scroll to the bottom.
inline constexpr int kNoteScrollRounds = 30;
inline constexpr double kNoteScrollFocusPause = 0.3;
inline constexpr int kNoteScrollUnchanged = 3;
inline constexpr int kNoteScrollInset = 10;
inline constexpr double kNoteScrollClickPause = 0.1;
inline constexpr int kNoteScrollNotches = 15;
inline constexpr double kNoteScrollNotchPause = 0.02;
inline constexpr double kNoteScrollKeyHold = 0.05;
inline constexpr double kNoteScrollRoundPause = 0.2;
inline constexpr double kNoteScrollFinalWait = 2.0;

}  // namespace kx::goodsmemo::timing
