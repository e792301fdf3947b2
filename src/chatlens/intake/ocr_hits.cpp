/*
 * Finds the OCR boxes that show a given text and turns them into a screen rect. Matching is exact
 * for very short texts and loose for longer ones; the hits can then be narrowed by their distance
 * from an item's centre row and enclosed in one padded box. OCR boxes are in image pixels while
 * item rects are in screen pixels, so the origin is taken off the item's centre before the two are
 * compared.
 */
#include "chatlens/intake/ocr_hits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kSideShare = 0.48;
constexpr std::size_t kShortText = 3;      // a text this short matches only exactly
constexpr std::size_t kMinPieceLength = 4;
constexpr long kPrefixLength = 6;

bool passes_side(const OcrBox& b, TextView side, int img_w) {
  // A width of 0 switches the side test off, as does a side other than left or right. At a width
  // of 1000 the split is at 480, a little left of the middle.
  if (img_w == 0) return true;
  if (side == U"left") return b.cx() < img_w * kSideShare;
  if (side == U"right") return b.cx() >= img_w * kSideShare;
  return true;
}

// The whole text, then each file entry's name and its name with the size.
std::vector<Text> target_texts(const Text& q) {
  std::vector<Text> targets{q};
  for (const auto& m : k::MULTI_FILE_ENTRY_RE.finditer(q)) {
    const Text file = py::strip(m.group_or(1, U""));
    targets.push_back(file);
    targets.push_back(file + U" " + py::strip(m.group_or(2, U"")));
  }
  return targets;
}

bool box_matches(const Text& bt, const Text& t) {
  if (bt == t || py::contains(bt, t)) return true;
  // A box inside the text needs four characters, or stray short boxes would match almost any long
  // text. Failing that, the first six characters are compared without case, so "Report_v1" matches
  // "report_final".
  if (bt.size() >= kMinPieceLength && py::contains(t, bt)) return true;
  return t.size() >= kMinPieceLength && bt.size() >= kMinPieceLength &&
         py::lower(py::slice_to(t, kPrefixLength)) == py::lower(py::slice_to(bt, kPrefixLength));
}

double centre_distance(const OcrBox& b, double cy) { return std::fabs(b.cy() - cy); }

double item_local_cy(const PseudoItem& it, FPoint origin) {
  // The origin loses its fraction first: a rect from 200 to 240 with origin 100.7 gives 220 - 100
  // = 120.
  return (it.rect.y1 + it.rect.y2) * 0.5 - static_cast<int>(std::trunc(origin.y));
}


// Grows [lo, hi] around its middle to `min_size` when it is narrower.
void grow_to(int& lo, int& hi, int min_size) {
  if (hi - lo >= min_size) return;
  const double mid = (lo + hi) * 0.5;
  // With a minimum of 48, 100 to 120 has its middle at 110 and becomes 86 to 134.
  lo = trunc_px(mid - min_size * 0.5);
  hi = trunc_px(mid + min_size * 0.5);
}

}  // namespace

Boxes ocr_hits_for_text(const Boxes& boxes, TextView text, TextView side, int img_w) {
  const Text q = py::strip(text);
  if (q.empty() || boxes.empty()) return {};
  Boxes hits;
  // Containment would find a text like "ok" inside many unrelated boxes, so short texts must equal
  // the whole box.
  if (q.size() <= kShortText) {
    for (const auto& b : boxes)
      if (py::strip(b.text) == q && passes_side(b, side, img_w)) hits.push_back(b);
    return hits;
  }
  for (const auto& raw : target_texts(q)) {
    const Text t = py::strip(raw);
    if (t.empty()) continue;
    for (const auto& b : boxes) {
      const Text bt = py::strip(b.text);
      if (bt.empty() || !passes_side(b, side, img_w) || !box_matches(bt, t)) continue;
      // A box (by value) found under an earlier target keeps its first place.
      if (std::find(hits.begin(), hits.end(), b) == hits.end()) hits.push_back(b);
    }
  }
  return hits;
}

Boxes ocr_hits_within(const Boxes& hits, const PseudoItem& it, FPoint origin, double max_dy) {
  const double cy = item_local_cy(it, origin);
  Boxes near;
  for (const auto& b : hits)
    if (centre_distance(b, cy) <= max_dy) near.push_back(b);
  return near;
}

Boxes filter_ocr_hits_near_item(const Boxes& hits, const PseudoItem& it, FPoint origin, double max_dy) {
  if (hits.empty()) return {};
  Boxes near = ocr_hits_within(hits, it, origin, max_dy);
  if (!near.empty()) return near;
  const double cy = item_local_cy(it, origin);
  // The hits are not empty here, so the iterator can be dereferenced; on equal distances the
  // earlier hit wins.
  const auto nearest = std::min_element(hits.begin(), hits.end(), [cy](const OcrBox& a, const OcrBox& b) {
    return centre_distance(a, cy) < centre_distance(b, cy);
  });
  return {*nearest};
}

std::optional<IRect> bbox_from_ocr_hits(const Boxes& hits, FPoint origin, int pad, int min_w, int min_h) {
  if (hits.empty()) return std::nullopt;
  const FRect box = cluster_bbox(hits);
  int x1 = std::max(0, trunc_px(box.x1) - pad), y1 = std::max(0, trunc_px(box.y1) - pad);
  int x2 = trunc_px(box.x2) + pad, y2 = trunc_px(box.y2) + pad;
  // Growth follows padding: a text 30 wide with a pad of 4 is 38, then grows to 48.
  grow_to(x1, x2, min_w);
  grow_to(y1, y2, min_h);
  return to_abs_rect(x1, y1, x2, y2, origin);
}

}  // namespace kx::chatlens
