/*
 * Finds the file card that belongs to a given height: cards too far off or on the wrong side are
 * passed over, and the nearest centre row wins. For an item, its centre is made local before the
 * search and the card found is moved back to screen pixels.
 */
#include "chatlens/filecards/card_match.hpp"

#include <cmath>

#include "chatlens/intake/clustering.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kFarAway = 1000000000.0;
constexpr double kRightCardMinShare = 0.42;  // a right card's centre lies at or past this share
constexpr double kLeftCardMaxShare = 0.55;   // a left card's centre lies before this share
constexpr double kItemCardMaxDy = 55;

bool card_fits_side(IRect card, TextView side, int img_w) {
  // A width of 0 switches the side test off.
  if (img_w == 0) return true;
  const double m = (card.x1 + card.x2) * 0.5;
  // The two ranges overlap: in a view 1000 px wide, a card centred at 480 fits both sides, as 480
  // >= 420 and 480 < 550.
  if (side == U"right") return m >= img_w * kRightCardMinShare;
  if (side == U"left") return m < img_w * kLeftCardMaxShare;
  return true;
}

}  // namespace

std::optional<IRect> match_nearest_file_card(double cy_local, const Cards& cards, TextView side, int img_w,
                                             double max_dy) {
  std::optional<IRect> best;
  double best_d = kFarAway;
  for (const auto& card : cards) {
    const double d = std::fabs((card.y1 + card.y2) * 0.5 - cy_local);
    if (d >= best_d || d > max_dy || !card_fits_side(card, side, img_w)) continue;
    best = card;
    best_d = d;
  }
  return best;
}

std::optional<IRect> file_card_rect_for_item(const PseudoItem& it, const Cards& cards, FPoint origin, int img_w,
                                             std::optional<double> cy_local) {
  const double cy = cy_local ? *cy_local : (it.rect.y1 + it.rect.y2) * 0.5 - static_cast<int>(std::trunc(origin.y));
  const auto card = match_nearest_file_card(cy, cards, it.side, img_w, kItemCardMaxDy);
  if (!card) return std::nullopt;
  return to_abs_rect(card->x1, card->y1, card->x2, card->y2, origin);
}

}  // namespace kx::chatlens
