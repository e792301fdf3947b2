/*
 * Splits an item whose name holds several files into one item per file. The name is cut into
 * entries, and one placer, made for the item, gives each entry a screen rect in name order, from
 * its OCR hits, a matching card or a spare card on the item's side. The split is all or nothing:
 * if one entry finds no place, or two get the same rect, the item stays whole. Boxes and cards are
 * in local pixels, while items and the rects given out are in screen pixels.
 */
#include "chatlens/filecards/multi_file_split.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "chatlens/intake/ocr_hits.hpp"
#include "chatlens/filecards/card_match.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMaxEntryDy = 120;  // an entry's hits and fallback card lie this near the item
constexpr double kEntryCardDy = 55;
// Larger than any distance on a screenshot, so the first unused card always becomes the best so
// far.
constexpr double kFarAway = 1000000000.0;

// Orders by all four edges, so the set takes two cards for the same one only when every edge
// agrees.
struct CardLess {
  bool operator()(IRect a, IRect b) const {
    return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
  }
};
using CardSet = std::set<IRect, CardLess>;

// "name size" of each pair in the name that holds a known file extension.
std::vector<Text> file_entries(const Text& name) {
  std::vector<Text> entries;
  for (const auto& m : k::MULTI_FILE_ENTRY_RE.finditer(name)) {
    // The outer strip removes the joining blank when one of the two groups is missing or blank.
    Text entry = py::strip(py::strip(m.group_or(1, U"")) + U" " + py::strip(m.group_or(2, U"")));
    if (k::FILE_EXT_RE.found_in(entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

// The list must not be empty, as the sum is divided by its size; entry_height checks this first.
double mean_cy(const Boxes& boxes) {
  double sum = 0.0;
  for (const auto& b : boxes) sum += b.cy();
  return sum / double(boxes.size());
}

// Lives for one item and keeps references to the item, boxes and cards, which must outlive it. The
// order of place() calls matters, because each card taken is closed to the later fallback
// searches.
class EntryPlacer {
 public:
  EntryPlacer(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w, const Cards& cards)
      : it_(it), boxes_(boxes), origin_(origin), img_w_(img_w), cards_(cards),
        oy_(static_cast<int>(std::trunc(origin.y))) {
    // An empty side counts as left for the fallback cards only; the OCR and card matching calls
    // get the item's side unchanged.
    const Text side = it.side.empty() ? Text(U"left") : it.side;
    for (const auto& c : cards)
      if (side_for_card(c, img_w) == side) side_cards_.push_back(c);
    std::stable_sort(side_cards_.begin(), side_cards_.end(), [](IRect a, IRect b) { return a.y1 < b.y1; });
  }

  // The screen rect of the entry: its OCR hits near the item, the card at
  // their height, or the nearest unused card on the item's side.
  std::optional<IRect> place(const Text& entry) {
    const Boxes hits = hits_near_item(entry);
    std::optional<IRect> rect = bbox_from_ocr_hits(hits, origin_);
    if (!cards_.empty()) {
      if (const auto cy = entry_height(entry, rect)) {
        if (const auto card = match_nearest_file_card(*cy, cards_, it_.side, img_w_, kEntryCardDy)) {
          // The mark only bars the card from the fallback search. This match does not look at
          // used_, so two entries can still get one card, which two_share_a_rect then catches.
          used_.insert(*card);
          rect = screen(*card);
        }
      }
    }
    if (!rect) rect = nearest_unused_side_card();
    return rect;
  }

 private:
  // Only readings of the entry near the item: a far-away line with the same
  // text belongs to another message.
  Boxes hits_near_item(const Text& text) const {
    return ocr_hits_within(ocr_hits_for_text(boxes_, text, it_.side, img_w_), it_, origin_, kMaxEntryDy);
  }

  // Gives a local height, as the cards need: a screen rect from y 300 to 340 with origin y 200
  // gives 320 - 200 = 120. Without a rect, the hits of the entry's first word near the item stand
  // in for the whole entry.
  std::optional<double> entry_height(const Text& entry, const std::optional<IRect>& rect) const {
    if (rect) return (rect->y1 + rect->y2) * 0.5 - oy_;
    const std::vector<Text> words = py::split(entry);
    if (words.empty()) return std::nullopt;
    const Boxes key_hits = hits_near_item(words.front());
    if (key_hits.empty()) return std::nullopt;
    return mean_cy(key_hits);
  }

  // With no hits of its own the entry takes the unused side card nearest to
  // the item's centre, within 120 px.
  std::optional<IRect> nearest_unused_side_card() {
    const double item_cy = (it_.rect.y1 + it_.rect.y2) * 0.5 - oy_;
    std::optional<IRect> best;
    double best_d = kFarAway;
    for (const auto& c : side_cards_) {
      if (used_.count(c)) continue;
      const double d = std::fabs((c.y1 + c.y2) * 0.5 - item_cy);
      // The strict test keeps the upper of two equally near cards, since side_cards_ is sorted by
      // top edge.
      if (d < best_d) {
        best = c;
        best_d = d;
      }
    }
    if (!best || best_d > kMaxEntryDy) return std::nullopt;
    used_.insert(*best);
    return screen(*best);
  }

  IRect screen(IRect card) const { return to_abs_rect(card.x1, card.y1, card.x2, card.y2, origin_); }

  const PseudoItem& it_;
  const Boxes& boxes_;
  FPoint origin_;
  int img_w_;
  const Cards& cards_;
  int oy_;
  Cards side_cards_;
  CardSet used_;
};

bool two_share_a_rect(const Items& parts) {
  for (std::size_t a = 0; a < parts.size(); ++a)
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      if (parts[a].rect == parts[b].rect) return true;
  return false;
}

}  // namespace

std::optional<Items> split_multi_file_parts(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w,
                                            const Cards& file_cards) {
  const std::vector<Text> entries = file_entries(stripped_name(it));
  if (entries.size() < 2) return std::nullopt;
  EntryPlacer placer(it, boxes, origin, img_w, file_cards);
  Items parts;
  for (const auto& entry : entries) {
    const auto rect = placer.place(entry);
    if (!rect) return std::nullopt;  // never drop an entry's text
    // Each part is a copy of the item, so everything but its name and rect carries over.
    PseudoItem part = it;
    part.name = entry + U" ";
    part.rect = *rect;
    parts.push_back(std::move(part));
  }
  if (two_share_a_rect(parts)) return std::nullopt;
  return parts;
}

Items split_multi_file_item(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w,
                            const Cards& file_cards) {
  if (auto parts = split_multi_file_parts(it, boxes, origin, img_w, file_cards)) return std::move(*parts);
  return {it};
}

PassResult split_multi_file_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                 const Cards& file_cards) {
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    std::optional<Items> parts;
    if (!kind_is_any(it, {U"time", U"system", U"image", U"video", U"unknown"}) && !is_sender_only_item(it))
      parts = split_multi_file_parts(it, boxes, origin, img_w, file_cards);
    // Covers both the items that were not tried and those whose split was refused; they stay under
    // their own index.
    if (!parts) {
      out.keep(i);
      continue;
    }
    for (auto& part : *parts) out.add(std::move(part));
  }
  return out;
}

Items split_multi_file_items(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                             const Cards& file_cards) {
  return split_multi_file_pass(items, boxes, origin, img_w, file_cards).to_items(items);
}

}  // namespace kx::chatlens
