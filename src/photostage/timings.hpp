// Every wait of the preview helpers, in seconds.
#pragma once

namespace kx::photostage::timings {

inline constexpr double kPreviewPoll = 0.1;          // preview-window search
inline constexpr int kCopyAttempts = 3;              // Ctrl+C tries
inline constexpr double kAfterCopyKeys = 0.5;        // Ctrl+C, then this, then the clipboard wait
inline constexpr double kClipboardSaveTimeout = 6.0; // per Ctrl+C try
inline constexpr double kClipboardPoll = 0.1;        // clipboard wait
inline constexpr double kCopyKeyHold = 0.05;         // between C down and C up
inline constexpr double kBeforeClose = 0.1;          // after bringing the window to the front
inline constexpr double kGoneWait = 1.0;             // per close way: how long to watch the window go
inline constexpr double kGonePoll = 0.1;
inline constexpr double kAltF4Settle = 0.1;          // foreground switch before Alt+F4
inline constexpr double kAltF4Hold = 0.05;
inline constexpr long kCloseButtonDepth = 30;        // UI Automation search depth of the close button

}  // namespace kx::photostage::timings
