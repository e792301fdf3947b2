/*
 * Estimates where the left text column starts and shifts left media blocks that begin well right
 * of it back onto it. The slot pass first asks for the column and gives up when there is none, and
 * the item form then returns its input as it came. Item rects include the screenshot's origin, so
 * left edges are made local before they are compared, and the origin is added again when a moved
 * rect is built.
 */
#include "chatlens/geometry/media_column.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/layout/columns.hpp"

namespace kx::chatlens {
namespace {

constexpr double kColumnCollectSlack = 10.0;  // px right of the left edge limit
constexpr double kSnapDistance = 36.0;        // px right of the column before a block moves
constexpr double kSnapInset = 2.0;            // the moved block starts this far left of the column

double local_left(const PseudoItem& it, IPoint origin) { return double(it.rect.x1 - origin.x); }

}  // namespace

std::optional<double> infer_chat_bubble_left_x(const Items& items, IPoint origin, int img_w) {
  const double limit = chat_left_edge_max(img_w) + kColumnCollectSlack;
  std::vector<double> edges;
  for (const PseudoItem& it : items) {
    if (it.kind != U"message" || !(it.side == U"left" || it.side.empty())) continue;
    const double lx1 = local_left(it, origin);
    if (lx1 <= limit) edges.push_back(lx1);
  }
  if (edges.empty()) return std::nullopt;
  std::sort(edges.begin(), edges.end());
  // Edges 60, 62, 64 and 70 give index 4 / 2 = 2, so 64; one stray edge shifts this far less than
  // it would a mean.
  return edges[edges.size() / 2];
}

std::optional<ItemSlots> snap_left_media_to_chat_column_slots(const Items& items, IPoint origin, int img_w) {
  if (img_w <= 0) return std::nullopt;
  const std::optional<double> column = infer_chat_bubble_left_x(items, origin, img_w);
  if (!column) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    // The limit itself does not move: with the column at 62, a block at local 98 stays and one at
    // 99 goes to 60. Items that stay are passed on by index, not copied.
    if (!is_media_kind(it.kind) || it.side != U"left" || local_left(it, origin) <= *column + kSnapDistance) {
      out.emplace_back(i);
      continue;
    }
    PseudoItem moved = it;
    const int nx1 = origin.x + trunc_px(std::max(0.0, *column - kSnapInset));
    // At least 1 px, so an inverted rect still comes out with x2 right of x1.
    const int w = std::max(1, it.rect.x2 - it.rect.x1);
    moved.rect = {nx1, it.rect.y1, nx1 + w, it.rect.y2};
    moved.side = U"left";
    out.emplace_back(std::move(moved));
  }
  return out;
}

Items snap_left_media_to_chat_column(const Items& items, IPoint origin, int img_w) {
  const auto slots = snap_left_media_to_chat_column_slots(items, origin, img_w);
  return slots ? materialize_slots(*slots, items) : items;
}

Text media_side_from_x(double cx, int img_w, std::optional<double> lx1, std::optional<double> lx2) {
  if (lx1 && lx2 && img_w > 0) return layout_side_from_local(*lx1, *lx2, img_w, U"media");
  // A centre exactly on the midline counts as right: 400 in a width of 800.
  return cx >= 0.5 * img_w ? Text(U"right") : Text(U"left");
}

}  // namespace kx::chatlens
