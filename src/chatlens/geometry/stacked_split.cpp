/*
 * Cuts tall media items and tall image-like rects into pieces at the sender rows found among the
 * OCR boxes inside them. The item functions share cut_media_item, which takes the origin off the
 * item's rect, tests its shape, collects the rows and splits there; the rows travel with the
 * pieces so that each piece can be given a sender. Uncut items stay in the slots as indexes into
 * the input, so slots must be materialized against the same item list. Bare rects take a separate
 * path with their own height limits and carry no sender.
 */
#include "chatlens/geometry/stacked_split.hpp"

#include <algorithm>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/senders/sender_rows.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr double kStackHeightPerWidth = 1.28;
constexpr double kStackMinHeight = 240.0;
constexpr double kItemPieceShare = 0.14;
constexpr double kMinPiece = 72.0;
constexpr double kTallRectHeightPerWidth = 1.35;
constexpr int kTallRectMinHeight = 260;
constexpr int kRectPieceDivisor = 6;
constexpr int kRectPieceMax = 120;
constexpr TextView kPictureName = U"图片";
constexpr TextView kPictureClass = U"Vodizu::ChatBubbleReferItemView";

struct StackCut {
  std::vector<IRect> pieces;
  std::vector<SenderRow> rows;
};

StackCut cut_media_item(const PseudoItem& it, const Boxes& boxes, IPoint origin, int img_w) {
  const double lx1 = it.rect.x1 - origin.x, ly1 = it.rect.y1 - origin.y;
  const double lx2 = it.rect.x2 - origin.x, ly2 = it.rect.y2 - origin.y;
  if (!looks_like_stacked_media_rect(lx1, ly1, lx2, ly2)) return {};
  // A 1000 px high item needs pieces of max(140, 72) = 140 px; below about 514 px of height the 72
  // px floor decides.
  const double min_seg_h = std::max((ly2 - ly1) * kItemPieceShare, kMinPiece);
  StackCut cut;
  cut.rows = interior_sender_row_lines(lx1, ly1, lx2, ly2, boxes, img_w);
  std::vector<RowSpan> spans;
  // The splitter takes only vertical extents, while the names stay behind in cut.rows for
  // sender_above_piece.
  for (const SenderRow& row : cut.rows) spans.emplace_back(row.top, row.bottom);
  cut.pieces = split_local_rect_at_sender_rows(lx1, ly1, lx2, ly2, spans, min_seg_h);
  return cut;
}

// The nickname of the lowest row that ends above the piece, or "" when the
// piece lies above every row.
Text sender_above_piece(const IRect& piece, const std::vector<SenderRow>& rows) {
  // The rows need no particular order, and on equal bottoms the later one wins. With rows ending
  // at 100 and 400, a piece starting at 405 gets the second name, one starting at 110 the first,
  // one starting at 0 none.
  const SenderRow* best = nullptr;
  for (const SenderRow& row : rows)
    if (row.bottom <= piece.y1 && (!best || row.bottom >= best->bottom)) best = &row;
  return best ? best->sender : Text();
}

Text piece_name(const PseudoItem& it) {
  const Text name = stripped_name(it);
  if (name.empty() || name == kPictureName || name == U"[图片]") return Text(kPictureName);
  return name;
}

PseudoItem piece_item(const PseudoItem& it, const IRect& piece, const Text& name, const Text& row_sender,
                      IPoint origin) {
  // Starts from a default item, so a field not set below is lost; a new PseudoItem field that
  // pieces should inherit has to be copied here.
  PseudoItem out;
  out.name = name;
  out.class_name = it.class_name.empty() ? Text(kPictureClass) : it.class_name;
  out.aid = it.aid.empty() ? Text(k::BUBBLE_AID) : it.aid;
  out.side = it.side.empty() ? Text(U"left") : it.side;
  out.rect = to_abs_rect(piece.x1, piece.y1, piece.x2, piece.y2, origin_point(origin));
  out.selected = it.selected;
  // Every kind other than video becomes image, so a piece never keeps a broader media kind.
  out.kind = it.kind == U"video" ? Text(U"video") : Text(U"image");
  // Copied before the overrides: a truthy detector survives, and a sender already in the extras is
  // replaced only when a row lies above the piece.
  out.extras = it.extras;
  const Dyn* detector = it.extras.find("detector");
  if (!detector || !detector->truthy()) out.extras.set("detector", Dyn(Text(U"stack_split")));
  if (!row_sender.empty()) out.extras.set("sender", Dyn(row_sender));
  return out;
}

}  // namespace

bool looks_like_stacked_media_rect(double lx1, double ly1, double lx2, double ly2) {
  double w = lx2 - lx1;
  // The negated test also turns a NaN width into 1. A rect 200 px wide must then be 256 px high,
  // one 150 px wide 240 px (192 raised to the minimum).
  if (!(w > 1.0)) w = 1.0;
  return ly2 - ly1 >= std::max(w * kStackHeightPerWidth, kStackMinHeight);
}

std::vector<IRect> split_stacked_media_item_rects(const PseudoItem& it, const cv::Mat&, const Boxes& boxes,
                                                  IPoint origin, int img_w, const std::optional<std::vector<IRect>>&) {
  return cut_media_item(it, boxes, origin, img_w).pieces;
}

std::optional<ItemSlots> split_stacked_media_items_slots(const Items& items, const Boxes& boxes, IPoint origin,
                                                         int img_w) {
  if (items.empty()) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    const StackCut cut = is_media_kind(it.kind) ? cut_media_item(it, boxes, origin, img_w) : StackCut{};
    // Fewer than two pieces is no split, so the slot holds the index and the item passes through
    // unchanged.
    if (cut.pieces.size() < 2) {
      out.emplace_back(i);
      continue;
    }
    const Text name = piece_name(it);
    for (const IRect& piece : cut.pieces)
      out.emplace_back(piece_item(it, piece, name, sender_above_piece(piece, cut.rows), origin));
  }
  // Pieces are appended at their parent's place and may reach below later items; index slots have
  // no rect of their own, hence the items argument.
  sort_slots_by_position(out, items);
  return out;
}

Items split_stacked_media_items(const Items& items, const cv::Mat&, const Boxes& boxes, IPoint origin, int img_w,
                                const std::optional<std::vector<IRect>>&) {
  const auto slots = split_stacked_media_items_slots(items, boxes, origin, img_w);
  return slots ? materialize_slots(*slots, items) : items;
}

std::vector<IRect> split_tall_image_like_rects(const cv::Mat& bgr, const std::vector<IRect>& rects,
                                               const Boxes& boxes, int img_w) {
  // The image is only a switch: its pixels are not read here, but without one the rects come back
  // uncut.
  if (bgr.empty() || rects.empty()) return rects;
  std::vector<IRect> out;
  for (const IRect& r : rects) {
    const int w = r.x2 - r.x1, h = r.y2 - r.y1;
    if (h < std::max(trunc_px(w * kTallRectHeightPerWidth), kTallRectMinHeight)) {
      out.push_back(r);
      continue;
    }
    // Keeps the smallest piece between 72 and 120 px: a height of 300 gives 50, raised to 72; 600
    // gives 100; 900 gives 150, capped at 120.
    const double min_seg_h = std::max(kMinPiece, double(std::min(kRectPieceMax, static_cast<int>(py::floordiv(static_cast<long long>(h), kRectPieceDivisor)))));
    const auto rows = interior_sender_rows_in_local_rect(r.x1, r.y1, r.x2, r.y2, boxes, img_w);
    const auto pieces = split_local_rect_at_sender_rows(r.x1, r.y1, r.x2, r.y2, rows, min_seg_h);
    if (pieces.size() >= 2)
      out.insert(out.end(), pieces.begin(), pieces.end());
    else
      out.push_back(r);
  }
  return out;
}

}  // namespace kx::chatlens
