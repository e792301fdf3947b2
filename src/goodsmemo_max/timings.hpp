// Every wait of the pro-note downloader, in seconds, and its fixed texts'
// lengths.
#pragma once

namespace kx::goodsmemo_max::timings {

// The entry.
inline constexpr double kSearchTimeout = 30.0;
inline constexpr double kRestartPromptTimeout = 2.5;
inline constexpr double kContentLoadTimeout = 30.0;
inline constexpr int kContentStableChecks = 2;
inline constexpr double kContentSettle = 2.0;
inline constexpr double kControlsReadyTimeout = 30.0;
inline constexpr int kMinControls = 6;
inline constexpr double kCloseTimeout = 3.0;

// The one-key download.
inline constexpr double kBottomClickTimeout = 20.0;
inline constexpr double kBottomReadyCap = 15.0;
inline constexpr double kAfterBottomClick = 1.0;
inline constexpr double kPanelClickTimeout = 30.0;
inline constexpr double kAfterPanelClick = 0.8;
inline constexpr double kSaveDialogTimeout = 900.0;
inline constexpr double kAfterDialogFront = 0.15;
inline constexpr double kAfterCopy = 0.3;
inline constexpr double kAfterDialogFrontAgain = 0.1;
inline constexpr double kEnterHold = 0.05;
inline constexpr double kAfterEnter = 0.4;

// The archive on disk.
inline constexpr double kExistsPoll = 0.2;
inline constexpr double kExistsTimeout = 60.0;
inline constexpr double kCompletePoll = 0.5;
inline constexpr double kCompleteTimeout = 900.0;
inline constexpr double kCompleteStable = 3.0;

}  // namespace kx::goodsmemo_max::timings

namespace kx::goodsmemo_max::limits {

inline constexpr long kTitleLogChars = 40;   // of the title in the entry's line
inline constexpr long kListTextChars = 30;   // of a text in the debug listing
inline constexpr int kUnreadableTop = 1000000000;

}  // namespace kx::goodsmemo_max::limits
