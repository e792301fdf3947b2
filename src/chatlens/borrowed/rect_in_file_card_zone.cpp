/*
 * Tests whether a rect's centre, edges included, falls in at least one file card; an empty card
 * list gives false.
 */
#include "chatlens/borrowed/rect_in_file_card_zone.hpp"

#include <algorithm>

namespace kx::chatlens {
namespace {

IRect expanded_card(const IRect& card) {
  const int w = std::max(card.x2 - card.x1, 1), h = std::max(card.y2 - card.y1, 1);
  // Only the right side widens, the left edge stays: a 200x80 card gains 60 on the right and 9
  // above and below.
  const int pad_x = std::max(static_cast<int>(w * 0.3), 56);
  const int pad_y = std::max(static_cast<int>(h * 0.12), 6);
  return {card.x1, card.y1 - pad_y, card.x2 + pad_x, card.y2 + pad_y};
}

}  // namespace

bool rect_in_file_card_zone(IRect rect, const std::vector<IRect>& file_cards, bool expanded) {
  const double cx = (rect.x1 + rect.x2) * 0.5, cy = (rect.y1 + rect.y2) * 0.5;
  return std::any_of(file_cards.begin(), file_cards.end(), [&](const IRect& card) {
    const IRect z = expanded ? expanded_card(card) : card;
    return z.x1 <= cx && cx <= z.x2 && z.y1 <= cy && cy <= z.y2;
  });
}

}  // namespace kx::chatlens
