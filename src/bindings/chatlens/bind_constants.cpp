// Stand-in until the constant table lands: only the constants that
// bind-time defaults read.
#include "bindings/chatlens/bind_setup.hpp"

namespace kx::bind::chatlens {
void bind_constants(pyb::dict ns) {
  ns["_SHORT_BUBBLE_MAX_CROP_OCR"] = 10;
  ns["_FLAT_OCR_LEFT_COL_TOL"] = 5.0;
  ns["_FLAT_OCR_CENTER_MAX_RATIO"] = 0.06;
  ns["_FLAT_OCR_CENTER_MAX_PX"] = 36.0;
}
}  // namespace kx::bind::chatlens
