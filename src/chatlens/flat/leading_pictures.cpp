#include "chatlens/flat/leading_pictures.hpp"

#include <algorithm>
#include <optional>

#include "chatlens/flat/slot_block.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr double kColumnSlackPx = 4.0;   // a received block starts this near the nickname column
constexpr int kPictureMinSide = 72;      // px: larger than a sticker
constexpr int kCutPictureMinH = 20;      // px of a picture the view's top cut
constexpr int kViewTopSlack = 1;         // px: a block starting here was cut by the top edge
constexpr double kBubbleFillShare = 0.8; // a bubble's flat fill; a picture's texture is below

std::optional<double> nickname_column(const FlatSegments& segments) {
  std::optional<double> x;
  for (const FlatSegment& s : segments)
    if (s.sender_box && (!x || s.sender_box->x1 < *x)) x = s.sender_box->x1;
  return x;
}

std::optional<double> topmost_line(const Boxes& boxes) {
  std::optional<double> y;
  for (const OcrBox& b : boxes)
    if (!y || b.y1 < *y) y = b.y1;
  return y;
}

bool holds_a_line(IRect block, const Boxes& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) {
    const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
    return cx >= block.x1 && cx < block.x2 && cy >= block.y1 && cy < block.y2;
  });
}

bool picture_sized(IRect block) {
  const int w = block.x2 - block.x1, h = block.y2 - block.y1;
  if (w <= kPictureMinSide) return false;
  return h > kPictureMinSide || (block.y1 <= kViewTopSlack && h >= kCutPictureMinH);
}

PseudoItem picture(IRect screen) {
  PseudoItem it;
  it.name = U"图片";
  it.class_name = U"Vodizu::ChatBubbleReferItemView";
  it.aid = Text(k::BUBBLE_AID);
  it.side = U"left";
  it.rect = screen;
  it.kind = U"image";
  it.extras.set("msg_type", Text(U"image"));
  it.extras.set("segment", true);
  it.extras.set("inferred", true);
  return it;
}

}  // namespace

Items flat_ocr_leading_pictures(const FlatSegments& segments, const EmitContext& ctx) {
  Items out;
  if (ctx.bgr.empty() || !ctx.boxes) return out;
  const std::optional<double> column = nickname_column(segments);
  const std::optional<double> top_line = topmost_line(*ctx.boxes);
  if (!column || !top_line) return out;
  for (const IRect& block : flat_ocr_column_blocks(ctx.bgr, *column - kColumnSlackPx, 0.0, *top_line, ctx.img_w)) {
    if (block.x1 > *column + kColumnSlackPx || !picture_sized(block) || holds_a_line(block, *ctx.boxes)) continue;
    if (flat_fill_share(ctx.bgr, block, {}) >= kBubbleFillShare) continue;
    out.push_back(picture({ctx.ox + block.x1, ctx.oy + block.y1, ctx.ox + block.x2, ctx.oy + block.y2}));
  }
  return out;
}

}  // namespace kx::chatlens
