// Tuning numbers of the chat layout rules.  Each keeps the number type its
// readers expect from the host side: integers stay int (88), reals stay
// double (48.0), and the binding hands them over as int and float.
#pragma once

namespace kx::chatlens::k {

// Column model, as shares of the screenshot width.
inline constexpr double CHAT_LEFT_EDGE_MAX_RATIO = 0.05;    // left (received) column edge
inline constexpr double CHAT_RIGHT_EDGE_MIN_RATIO = 0.87;   // right (own) column edge
inline constexpr double CHAT_CENTER_BAND_RATIO = 0.2;       // half band of times and notices

// Gap from a sender nickname line down to its bubble, in pixels.
inline constexpr double SENDER_BUBBLE_MIN_GAP = -4.0;  // up to 4 px of overlap passes
inline constexpr double SENDER_BUBBLE_MAX_GAP = 48.0;

// Gathering the parts of one quote bubble.
inline constexpr int QUOTE_BUBBLE_MAX_GAP = 88;      // pixels between parts
inline constexpr int QUOTE_BUBBLE_MAX_HEIGHT = 200;  // pixels for the whole bubble
inline constexpr int QUOTE_BUBBLE_MAX_PARTS = 4;     // items

// Crop OCR of text bubbles.
inline constexpr int MAX_SINGLE_BUBBLE_CROP_H = 96;     // pixels: tallest one-bubble crop
inline constexpr int SHORT_BUBBLE_MAX_CROP_OCR = 10;    // least crop-OCR budget per analysis
inline constexpr double SHORT_BUBBLE_OCR_SCALE = 2.0;   // enlargement when no scale is given

// Geometry of the flat OCR tree, in pixels unless named a ratio.
inline constexpr double FLAT_OCR_LEFT_COL_TOL = 5.0;
inline constexpr double FLAT_OCR_SENDER_TEXT_MAX_GAP = 28.0;
inline constexpr double FLAT_OCR_LEFT_BODY_X_OFF_MAX = 48.0;
inline constexpr double FLAT_OCR_IMAGE_OCR_X_OFF = 72.0;
inline constexpr double FLAT_OCR_TINY_TEXT_HEIGHT = 13.0;
inline constexpr double FLAT_OCR_TINY_VS_SENDER_RATIO = 0.72;  // share of the nickname box height
inline constexpr double FLAT_OCR_CENTER_MAX_RATIO = 0.06;      // share of the width
inline constexpr double FLAT_OCR_CENTER_MAX_PX = 36.0;
inline constexpr double FLAT_OCR_SCATTER_GAP = 36.0;
inline constexpr double FLAT_OCR_SCATTER_X_JUMP = 72.0;

}  // namespace kx::chatlens::k
