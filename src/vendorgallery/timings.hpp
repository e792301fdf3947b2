// Every wait of the album downloader, in seconds.
#pragma once

namespace kx::vendorgallery::timings {

// Window search and close.
inline constexpr double kWindowPoll = 0.2;
inline constexpr double kSearchTimeout = 5.0;       // the harvest's album search
inline constexpr double kCloseSearchTimeout = 3.0;  // _close_vendorgallery_window's default
inline constexpr double kAfterCloseMessage = 0.5;
inline constexpr double kAltF4Settle = 0.2;
inline constexpr double kAltF4Hold = 0.1;
inline constexpr double kAfterAltF4 = 0.5;
inline constexpr double kAfterTerminate = 0.5;

// The harvest.
inline constexpr double kContentLoadTimeout = 15.0;
inline constexpr double kAfterContentTimeout = 0.8;
inline constexpr double kAfterForeground = 0.5;
inline constexpr double kAfterClick = 1.0;
inline constexpr double kFallbackClickHold = 0.05;
inline constexpr double kDialogLoopTotal = 30.0;
inline constexpr double kDialogLoopIdle = 5.0;      // after the last new save
inline constexpr double kDialogWait = 0.5;          // per _handle_save_image_dialog call
inline constexpr double kDialogLoopPause = 0.2;
inline constexpr double kSavedFileWait = 5.0;       // for saved files still to be written
inline constexpr double kSavedFilePoll = 0.2;
inline constexpr double kBeforeClipboard = 0.5;

// The Save Image / Save Video dialog.
inline constexpr double kDialogPoll = 0.2;
inline constexpr double kDialogFront = 0.2;
inline constexpr double kCopyKeyHold = 0.05;
inline constexpr double kAfterCopy = 0.2;
inline constexpr double kAfterSave = 0.5;
inline constexpr double kReplacePromptWait = 1.0;  // after Save: the dialog gone, or its replace prompt
inline constexpr double kDismissWait = 1.0;        // a prompt answered / the dialog cancelled, until gone
inline constexpr double kDismissPoll = 0.1;

// Preview save and page scroll.
inline constexpr double kPreviewWait = 3.0;
inline constexpr double kBeforeComponentSave = 1.0;
inline constexpr double kComponentSaveTimeout = 8.0;
inline constexpr double kBetweenPreviewCloses = 0.3;
inline constexpr double kFocusClickHold = 0.05;
inline constexpr double kAfterFocusClick = 0.2;
inline constexpr double kSelectAllHold = 0.05;
inline constexpr double kAfterSelectAll = 0.1;
inline constexpr double kAfterSecondClick = 0.1;
inline constexpr double kAfterUiaPageDown = 1.0;
inline constexpr double kBeforePageDownKey = 0.1;
inline constexpr double kPageDownHold = 0.1;
inline constexpr double kAfterPageDownKey = 0.5;
inline constexpr double kArrowHold = 0.02;
inline constexpr double kAfterArrows = 0.8;

}  // namespace kx::vendorgallery::timings

namespace kx::vendorgallery::limits {

inline constexpr int kCounterRowSpan = 50;     // px between a download text and its counter
inline constexpr int kCounterLeftSlack = 30;   // px a same-row counter may stand left of it
inline constexpr int kPageStateEntries = 50;   // controls in a page snapshot
inline constexpr int kArrowPresses = 15;
inline constexpr int kFocusInsetRight = 15;    // px in from the right edge, first focus click
inline constexpr int kPageDownInsetRight = 20; // px in from the right edge, Page Down click
inline constexpr int kPostTextPreview = 50;    // characters of the post text in the log
inline constexpr int kSaveTries = 3;           // Saves of one dialog whose name turned out taken

}  // namespace kx::vendorgallery::limits
