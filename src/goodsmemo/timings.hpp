// Every named wait of the note downloader, in seconds. Waits go through
// platform/wait.hpp; no other file writes a pause or a time-out as a number.
#pragma once

namespace kx::goodsmemo::timing {

// Window search.
inline constexpr double kSearchTimeout = 30.0;       // default search limit
inline constexpr double kSearchPassPause = 0.2;      // between search passes
inline constexpr double kAfterMoveWindow = 0.3;      // after stretching the window

// Control tree and readiness waits.
inline constexpr int kFindAllRetries = 3;
inline constexpr double kFindAllRetryPause = 0.35;
inline constexpr double kReadyTimeout = 20.0;        // both readiness waits
inline constexpr int kReadyMinControls = 6;
inline constexpr double kInvalidWindowPause = 0.2;   // window gone or too small
inline constexpr double kSettlePollPause = 0.25;     // settle wait
inline constexpr double kCountPollPause = 0.2;       // control-count wait
inline constexpr double kProgressEvery = 1.0;        // progress lines of the control waits
inline constexpr int kSettledAfterMatches = 2;

// Named controls.
inline constexpr double kTargetTimeout = 30.0;
inline constexpr double kTargetReadyTimeout = 3.0;   // count wait inside a target poll
inline constexpr int kTargetReadyMinControls = 4;
inline constexpr double kTargetPollPause = 0.25;
inline constexpr double kClickWaitAfter = 1.0;
inline constexpr double kSettleCap = 20.0;           // settle wait before a click, at most

// Clipboard and copy keystroke.
inline constexpr double kCopyKeyHold = 0.08;

// Save As dialog.
inline constexpr double kDialogTimeout = 900.0;      // default dialog wait
inline constexpr double kDialogPollPause = 0.2;
inline constexpr double kDialogProgressEvery = 5.0;

// Archive landing.
inline constexpr double kZipPollPause = 0.5;
inline constexpr double kZipProgressEvery = 10.0;
inline constexpr double kZipFreshTolerance = 2.0;    // candidate search
inline constexpr double kZipOldTolerance = 0.5;      // single-path wait

// Confirmation and save.
inline constexpr double kConfirmWaitAfter = 0.8;
inline constexpr double kConfirmTimeout = 30.0;
inline constexpr double kClassifyTimeout = 90.0;
inline constexpr double kRetryConfirmTimeout = 15.0;
inline constexpr double kRetryClassifyTimeout = 45.0;
inline constexpr double kClassifyPollPause = 0.25;
inline constexpr double kSaveDialogTimeout = 120.0;
inline constexpr double kCopyToReadPause = 0.25;
inline constexpr double kAfterSavePress = 0.3;
// On the batch path the select page's header stays while the archive is
// built; this long the classification keeps waiting past it.
inline constexpr double kBatchSelectPageGrace = 20.0;
inline constexpr double kDismissNoticePause = 0.8;

// Select page.
inline constexpr double kFocusPause = 0.15;          // after SetForegroundWindow
inline constexpr double kCursorParkPause = 0.05;
inline constexpr double kCenterClickWaitAfter = 0.15;
inline constexpr double kButtonEventPause = 0.05;    // between a cursor move and each button event

// Long press.
inline constexpr double kLongPressAfterFocus = 0.2;
inline constexpr double kLongPressAfterMove = 0.15;
inline constexpr double kLongPressAfterSetCursor = 0.1;
inline constexpr double kLongPressLayerWait = 0.08;  // waitTime of PressMouse / ReleaseMouse
inline constexpr double kLongPressFallbackDown = 0.1;
inline constexpr double kLongPressPollStep = 0.1;
inline constexpr double kLongPressSettle = 0.4;

}  // namespace kx::goodsmemo::timing
