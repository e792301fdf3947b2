// The note downloader's settings: switches and waits read from the
// environment when the module loads, and the fixed sizes of the select page.
#pragma once

#include <string>

namespace kx::goodsmemo {

struct Settings {
  bool debug_miniapp = false;       // DEBUG_GOODSMEMO_V2
  bool debug_select = false;        // DEBUG_SELECT_DOWNLOAD
  double zip_timeout = 180.0;       // ZIP_DOWNLOAD_TIMEOUT
  double zip_stable_seconds = 1.0;  // ZIP_STABLE_SECONDS
  double long_press_seconds = 3.0;  // SELECT_LONG_PRESS_SECONDS
};

// Names of the environment variables and their defaults.
inline constexpr const char* kEnvDebugMiniapp = "KESTRIX_DEBUG_MINIAPP";
inline constexpr const char* kEnvDebugSelect = "KESTRIX_DEBUG_SELECT";
inline constexpr const char* kEnvZipTimeout = "KESTRIX_ZIP_TIMEOUT";
inline constexpr const char* kEnvZipStable = "KESTRIX_ZIP_STABLE_SEC";
inline constexpr const char* kEnvLongPress = "KESTRIX_SELECT_LONG_PRESS";

// Is a switch's text one of "1", "true", "yes", "on" (trimmed, any case)?
// Bytes that are no UTF-8 make it off.
bool switch_is_on(const std::string& value);

// Reads the five settings. A number that does not read as a float throws
// std::invalid_argument naming the variable, with float()'s message, so the
// module fails to load.
Settings settings_from_environment();

// Select page geometry, in pixels (fixed, no environment variable).
inline constexpr int kMediaMinWidth = 60;       // SELECT_MEDIA_MIN_WIDTH
inline constexpr int kMediaMinHeight = 60;      // SELECT_MEDIA_MIN_HEIGHT
inline constexpr int kCheckmarkYOffset = 14;    // SELECT_CHECKMARK_Y_OFFSET
inline constexpr int kCheckmarkYTolerance = 20; // SELECT_CHECKMARK_Y_TOLERANCE
inline constexpr int kCheckmarkMaxW = 22;       // SELECT_CHECKMARK_MAX_W
inline constexpr int kCheckmarkMaxH = 22;       // SELECT_CHECKMARK_MAX_H

}  // namespace kx::goodsmemo
