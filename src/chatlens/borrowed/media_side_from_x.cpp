/*
 * Prefers the layout code's answer when both edges and a positive width are known, and falls back
 * to the centre if that answer is neither left nor right.
 */
#include "chatlens/borrowed/media_side_from_x.hpp"

#include "chatlens/layout/columns.hpp"

namespace kx::chatlens {

py::Text media_side_from_x(double cx, double img_w, std::optional<double> lx1, std::optional<double> lx2) {
  if (lx1 && lx2 && img_w > 0) {
    py::Text side = layout_side_from_local(*lx1, *lx2, img_w, U"media");
    if (side == U"left" || side == U"right") return side;
  }
  if (cx >= 0.55 * img_w) return U"right";
  if (cx <= 0.45 * img_w) return U"left";
  // In the middle band the half line decides: 520 of 1000 is right, and an exact tie is too.
  return cx >= 0.5 * img_w ? U"right" : U"left";
}

}  // namespace kx::chatlens
