// The look of one screenshot, measured once before the passes: its colours
// (the chat background and its noise, the bubble fills, the inks of body
// text, nickname rows and centred rows) and its sizes (text heights, the
// avatar tiles, the message column edges, the display scale).  Rules state
// their sizes and colour tolerances in these units rather than in the
// pixels of one screen, so that they hold at any scale, font, theme,
// avatar size or JPEG quality.
//
// A rule asks `page_look()`: within an analysis it is the look measured for
// the analysed screenshot; a rule called on its own, without an analysis,
// gets the unmeasured look, whose scale is 1 and which knows no colour, and
// keeps its fixed sizes.
#pragma once

#include <optional>
#include <string>

#include "chatlens/core/colour.hpp"

namespace kx::chatlens {

// A span of columns (left, right exclusive) in local pixels.
struct ColumnSpan {
  int x1 = 0, x2 = 0;
  friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

struct PageLook {
  bool measured = false;  // false: no screenshot behind the analysis

  // Colours (blue, green, red) and how much one drawn colour varies.
  BgrF background;
  float noise = 0.f;                  // the background's pixel spread (standard deviation, one channel)
  std::optional<BgrF> received_fill;  // the received bubbles' fill
  std::optional<BgrF> own_fill;       // the own bubbles' fill (green, blue, ...)
  std::optional<BgrF> body_ink;       // message text on a fill
  std::optional<BgrF> nickname_ink;   // a nickname row's text on the background
  std::optional<BgrF> centre_ink;     // a time row's or notice's text on the background

  // Sizes in local pixels.
  double glyph_h = 0.0;         // ink height of a line of message text (0: none measured)
  double line_pitch = 0.0;      // from one line of a bubble's text to the next (0: none measured)
  double body_box_h = 0.0;      // OCR box height of a line of message text (0: none read)
  double nickname_box_h = 0.0;  // OCR box height of a nickname row (0: none read)
  std::optional<int> avatar_side;
  std::optional<ColumnSpan> left_avatars, right_avatars;  // where the avatar tiles stand
  std::optional<int> left_column_x;   // a received bubble's left edge
  std::optional<int> right_column_x;  // an own bubble's right edge
  double scale = 1.0;                 // the display scale: 1.0 at 100 %

  // Was the scale measured (from the lines' pitch or the glyphs' height)?
  // Otherwise it stands at 1 whatever the display scale is.
  bool scale_measured() const { return line_pitch > 0 || glyph_h > 0; }

  // `at_100` px of the client's look at 100 % as pixels of this screenshot.
  double px(double at_100) const { return at_100 * scale; }
  // The height of a CJK glyph of message text: as measured, else the body
  // font's at 100 % (its faces draw 12 to 14 px) at this scale.
  double glyph_unit() const { return glyph_h > 0 ? glyph_h : px(kBodyGlyphAt100); }
  static constexpr double kBodyGlyphAt100 = 13.0;
  // The summed channel difference within which two pixels show one drawn
  // colour: a few levels, more where the screenshot is noisy (JPEG).
  float colour_tolerance() const;
  // Is the pixel the drawn colour `c`, within the tolerance?
  bool same_colour(std::uint8_t b, std::uint8_t g, std::uint8_t r, const BgrF& c) const {
    return colour_gap(b, g, r, c) <= colour_tolerance();
  }

  // One line of JSON: every field, for the step trace.
  std::string json() const;
};

// The look of the analysis open on this thread, or the unmeasured look.
const PageLook& page_look();

}  // namespace kx::chatlens
