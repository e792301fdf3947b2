/*
 * Reconciles message items with the file cards found in the screenshot. One pass adds an item for
 * a card that nothing covers, another replaces the fragments lying on a card with a single item,
 * and both take the text from the OCR lines inside the card. In the clean-up order adding comes
 * before merging, so an added item can itself be taken up as a fragment and rebuilt. Cards are in
 * local pixels and item rects in screen pixels, so each comparison first shifts one of them by the
 * origin. A separate filter drops items that the view's edges cut.
 */
#include "chatlens/filecards/card_items.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/view_edges.hpp"

namespace kx::chatlens {
namespace {

constexpr int kCentrePad = 8;
constexpr double kMaxCentreDy = 50.0;     // an item this near the card's centre row can cover it
constexpr double kMinCoveredShare = 0.25;  // ... when it names a file or covers this share of the card

// Items of these kinds neither cover a card nor join its fragments, so a picture item lying right
// over a card does not stop a file item from being added.
bool is_skipped_kind(const PseudoItem& it) {
  return kind_is_any(it, {U"time", U"system", U"image", U"video", U"sender"});
}

// An item without a side fits cards on both sides.
bool fits_card_side(const PseudoItem& it, const Text& card_side) { return it.side.empty() || it.side == card_side; }

// The card's OCR text, the lines on it and its size.
struct CardReading {
  Boxes text_boxes;
  Text joined;
  double bw = 0, bh = 0;
};

CardReading read_card(IRect card, const Boxes& boxes) {
  CardReading r;
  r.text_boxes = boxes_in_rect(boxes, card);
  // Without lines `joined` stays empty, which sends the merge to the members' own names.
  if (!r.text_boxes.empty()) r.joined = join_cluster_text(r.text_boxes);
  r.bw = card.x2 - card.x1;
  r.bh = card.y2 - card.y1;
  return r;
}

bool reads_as_file(const CardReading& r) { return looks_like_file_message(r.joined, r.text_boxes, r.bw, r.bh); }

PseudoItem card_item(const Text& text, IRect card, const Text& side, FPoint origin) {
  PseudoItem it = file_message_item(text, k::BUBBLE_AID, side);
  it.rect = to_abs_rect(card.x1, card.y1, card.x2, card.y2, origin);
  return it;
}

double overlap_share_of_card(IRect item, IRect card) {
  const int ix1 = std::max(item.x1, card.x1), iy1 = std::max(item.y1, card.y1);
  const int ix2 = std::min(item.x2, card.x2), iy2 = std::min(item.y2, card.y2);
  if (ix2 <= ix1 || iy2 <= iy1) return 0.0;
  const int card_area = std::max(1, (card.x2 - card.x1) * (card.y2 - card.y1));
  // A card of 300 x 80 px has an area of 24000; an item overlapping 100 x 80 px of it gives 8000 /
  // 24000 = 0.33, enough to cover the card.
  return double(ix2 - ix1) * double(iy2 - iy1) / card_area;
}

// Mixes two systems: `card_cy` is local, hence the `oy` taken off the item's centre, while
// `card_abs` is in screen pixels like the item's rect.
bool covers_card(const PseudoItem& it, const Text& side, double card_cy, IRect card_abs, int oy) {
  if (is_skipped_kind(it) || !fits_card_side(it, side)) return false;
  if (std::fabs((it.rect.y1 + it.rect.y2) * 0.5 - oy - card_cy) > kMaxCentreDy) return false;
  return is_file_message_name(it.name) || overlap_share_of_card(it.rect, card_abs) >= kMinCoveredShare;
}

// Names of fragments, without the icon's digits and letters.
std::vector<Text> fragment_texts(const Items& items, const std::vector<std::size_t>& members) {
  std::vector<Text> parts;
  for (std::size_t m : members) {
    Text t = py::strip(items[m].name);
    // Members "report.pdf", "2" and "1.2 MB" leave "report.pdf" and "1.2 MB". The parts keep the
    // order of the item list, which is not sorted here.
    if (k::BADGE_NUM_RE.matches(t) || k::FILE_ICON_LETTER_RE.matches(t)) continue;
    parts.push_back(std::move(t));
  }
  return parts;
}

}  // namespace

bool item_center_in_card(const PseudoItem& it, IRect card, FPoint origin, bool expanded) {
  const int ox = static_cast<int>(std::trunc(origin.x)), oy = static_cast<int>(std::trunc(origin.y));
  const double cx = (it.rect.x1 + it.rect.x2) * 0.5 - ox, cy = (it.rect.y1 + it.rect.y2) * 0.5 - oy;
  const IRect zone = expanded ? expanded_file_card_rect(card) : card;
  return point_in_local_rect(cx, cy, to_frect(zone), kCentrePad);
}

bool is_file_card_fragment_name(TextView name) {
  const Text t = py::strip(name);
  if (t.empty()) return false;
  if (k::FILE_EXT_RE.found_in(t) || looks_like_filename(t) || is_file_size_token(t)) return true;
  // A bare number such as "12" passes too, so the name alone proves little; the merge also asks
  // that the item's centre lie in the card's zone.
  return k::BADGE_NUM_RE.matches(t) || k::FILE_ICON_LETTER_RE.matches(t);
}

PassResult ensure_file_items_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                  const Cards& file_cards) {
  if (file_cards.empty()) return PassResult::given_list();
  const int oy = static_cast<int>(std::trunc(origin.y));
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i) out.keep(i);
  for (const auto& card : file_cards) {
    const Text side = side_for_card(card, img_w);
    const IRect card_abs = to_abs_rect(card.x1, card.y1, card.x2, card.y2, origin);
    const double card_cy = (card.y1 + card.y2) * 0.5;
    // Tests the output so far, not just the input: an item added for an earlier card can cover
    // this one.
    const bool covered = std::any_of(out.entries().begin(), out.entries().end(), [&](const PassResult::Entry& e) {
      return covers_card(PassResult::item_of(e, items), side, card_cy, card_abs, oy);
    });
    if (covered) continue;
    const CardReading reading = read_card(card, boxes);
    // A card can be valid by its shape or icon alone; when its lines do not read as a file, no
    // item is made for it.
    if (reads_as_file(reading)) out.add(card_item(reading.joined, card, side, origin));
  }
  out.sort_top_left(items);
  return out;
}

PassResult merge_items_by_file_cards_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                          const Cards& file_cards) {
  if (file_cards.empty()) return PassResult::given_list();
  std::set<std::size_t> consumed;
  Items merged;
  for (const auto& card : file_cards) {
    const Text side = side_for_card(card, img_w);
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const PseudoItem& it = items[i];
      // An item goes to one card at most; where two zones overlap, the earlier card in the list
      // takes it.
      if (consumed.count(i) || is_skipped_kind(it) || !fits_card_side(it, side)) continue;
      if (item_center_in_card(it, card, origin, true) && is_file_card_fragment_name(it.name)) members.push_back(i);
    }
    if (members.empty()) continue;
    const CardReading reading = read_card(card, boxes);
    Text text;
    if (!reading.joined.empty() && reads_as_file(reading)) {
      text = reading.joined;
    } else if (const auto parts = fragment_texts(items, members); !parts.empty()) {
      text = py::join(U" ", parts);
    } else {
      // The members held nothing but icon digits or letters. They are not marked consumed, so they
      // stay in the list and a later card may still claim them.
      continue;
    }
    merged.push_back(card_item(text, card, side, origin));
    consumed.insert(members.begin(), members.end());
  }
  // Nothing was merged, so the given list is returned without the sort below.
  if (merged.empty()) return PassResult::given_list();
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!consumed.count(i)) out.keep(i);
  for (auto& it : merged) out.add(std::move(it));
  // Kept entries are indexes into `items`, so the sort needs that list to find their rects.
  out.sort_top_left(items);
  return out;
}

Items ensure_file_items_from_cards(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                   const Cards& file_cards) {
  return ensure_file_items_pass(items, boxes, origin, img_w, file_cards).to_items(items);
}

Items merge_items_by_file_cards(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                const Cards& file_cards) {
  return merge_items_by_file_cards_pass(items, boxes, origin, img_w, file_cards).to_items(items);
}

Items prune_file_cards_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin) {
  if (image.empty()) return items;
  Items out;
  for (const PseudoItem& it : items) {
    const IRect local = item_local_rect(it, origin);
    const bool message = it.kind == U"message";
    const bool file = message && is_file_message_name(stripped_name(it));
    if (file && view_edge_cutting(image, local) != CutEdge::kNone) continue;
    // File items that no edge cuts are tested here as well. An empty side counts as not right.
    if (message && cut_sheet_shows_no_body_ink(image, local, it.side == U"right")) continue;
    out.push_back(it);
  }
  return out;
}

}  // namespace kx::chatlens
