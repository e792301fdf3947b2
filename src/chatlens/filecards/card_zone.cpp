/*
 * Drops items that are only the label read off a file card's icon. Each card is grown into a zone
 * that takes in the icon beside it; an item goes when its name reads as an icon label, it is
 * small, and its centre lies in a zone or, for a right item, in the icon column. Items come in
 * screen pixels and cards in local ones, so the origin is taken off each centre before the two are
 * compared.
 */
#include "chatlens/filecards/card_zone.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/intake/file_names.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kZoneRightShare = 0.3;
constexpr int kZoneMinRight = 56;
constexpr double kZoneVerticalShare = 0.12;
constexpr int kZoneMinVertical = 6;
constexpr int kMaxIconItemSide = 72;
// The icon column: from this share of the card's width to 56 px past it,
// for right items no larger than 56 px, with 10 px of slack.
constexpr double kIconColumnShare = 0.68;
constexpr int kIconColumnReach = 56;
constexpr int kMaxColumnItemSide = 56;
constexpr int kIconColumnSlack = 10;

// The origin is cut to whole pixels towards zero: with origin x 10.7, an item from 30 to 50 has
// its centre at 40 - 10 = 30.
FPoint item_local_centre(const PseudoItem& it, FPoint origin) {
  const int ox = static_cast<int>(std::trunc(origin.x)), oy = static_cast<int>(std::trunc(origin.y));
  return {(it.rect.x1 + it.rect.x2) * 0.5 - ox, (it.rect.y1 + it.rect.y2) * 0.5 - oy};
}

bool in_some_zone(FPoint p, const Cards& cards) {
  return std::any_of(cards.begin(), cards.end(), [p](IRect card) {
    return point_in_local_rect(p.x, p.y, to_frect(expanded_file_card_rect(card)));
  });
}

bool in_some_icon_column(FPoint p, const Cards& cards) {
  return std::any_of(cards.begin(), cards.end(), [p](IRect c) {
    // With the slack the strip reaches 66 px past the card and 10 px above and below it, so it can
    // catch centres that the zone of a narrow or low card misses.
    const FRect strip{c.x1 + (c.x2 - c.x1) * kIconColumnShare, double(c.y1), double(c.x2 + kIconColumnReach),
                      double(c.y2)};
    return point_in_local_rect(p.x, p.y, strip, kIconColumnSlack);
  });
}

// What the engine reads off a file card's icon: a number, or the file type
// it shows ("PDF", "ZIP"), one of the known extensions.
bool reads_as_icon_label(const Text& name) { return k::BADGE_NUM_RE.matches(name) || is_file_type_label(name); }

}  // namespace

IRect expanded_file_card_rect(IRect card) {
  const int w = std::max(card.x2 - card.x1, 1), h = std::max(card.y2 - card.y1, 1);
  // A card (10, 100, 110, 160) is 100 by 60: int(30) is below 56, so 56 is added on the right, and
  // int(7.2) = 7 above and below, which gives (10, 93, 166, 167).
  const int pad_x = std::max(static_cast<int>(w * kZoneRightShare), kZoneMinRight);
  const int pad_y = std::max(static_cast<int>(h * kZoneVerticalShare), kZoneMinVertical);
  return {card.x1, card.y1 - pad_y, card.x2 + pad_x, card.y2 + pad_y};
}

bool point_in_local_rect(double px, double py, FRect rect, int pad) {
  return rect.x1 - pad <= px && px <= rect.x2 + pad && rect.y1 - pad <= py && py <= rect.y2 + pad;
}

// No origin is taken off here, so the rect must already be in the cards' local pixels.
bool rect_in_file_card_zone(FRect rect, const Cards& file_cards, bool expanded) {
  const double cx = (rect.x1 + rect.x2) * 0.5, cy = (rect.y1 + rect.y2) * 0.5;
  return std::any_of(file_cards.begin(), file_cards.end(), [&](IRect card) {
    return point_in_local_rect(cx, cy, to_frect(expanded ? expanded_file_card_rect(card) : card));
  });
}

bool is_spurious_file_icon_item(const PseudoItem& it, const Cards& file_cards, FPoint origin, int) {
  if (kind_is_any(it, {U"time", U"system", U"image", U"video", U"sender"})) return false;
  if (!reads_as_icon_label(stripped_name(it))) return false;
  const FPoint centre = item_local_centre(it, origin);
  const int w = it.rect.x2 - it.rect.x1, h = it.rect.y2 - it.rect.y1;
  if (w > kMaxIconItemSide || h > kMaxIconItemSide) return false;
  if (in_some_zone(centre, file_cards)) return true;
  return it.side == U"right" && w <= kMaxColumnItemSide && h <= kMaxColumnItemSide &&
         in_some_icon_column(centre, file_cards);
}

PassResult prune_file_icon_spurious_pass(const Items& items, const Cards& file_cards, FPoint origin, int img_w) {
  // Both place tests run over the cards, so without a card no item could be dropped.
  if (file_cards.empty()) return PassResult::given_list();
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!is_spurious_file_icon_item(items[i], file_cards, origin, img_w)) out.keep(i);
  return out;
}

Items prune_file_icon_spurious_items(const Items& items, const Cards& file_cards, FPoint origin, int img_w) {
  return prune_file_icon_spurious_pass(items, file_cards, origin, img_w).to_items(items);
}

}  // namespace kx::chatlens
