#include "chatlens/flat/leading_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>
#include <optional>
#include <utility>

#include "chatlens/core/page_look.hpp"
#include "chatlens/flat/bubble_fill.hpp"
#include "chatlens/flat/flat_items.hpp"
#include "chatlens/flat/slot_block.hpp"
#include "chatlens/flat/slots_names.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr double kColumnSlackPx = 4.0;   // a received block starts this near the nickname column
constexpr double kCutPictureMinH = 20.0;  // px at 100 % of a picture the view's top cut
constexpr int kViewTopSlack = 1;         // px: a block starting here was cut by the top edge
constexpr double kWordsBackgroundShare = 0.5;  // words on the background leave most of it showing
constexpr TextView kReferClass = U"Vodizu::ChatBubbleReferItemView";

bool is_badge(const OcrBox& b) { return k::MEDIA_DURATION_RE.matches(py::strip(b.text)); }

std::optional<double> nickname_column(const FlatSegments& segments) {
  std::optional<double> x;
  for (const FlatSegment& s : segments)
    if (s.sender_box && (!x || s.sender_box->x1 < *x)) x = s.sender_box->x1;
  return x;
}

std::optional<double> topmost_line(const Boxes& boxes) {
  std::optional<double> y;
  for (const OcrBox& b : boxes)
    if (!is_badge(b) && (!y || b.y1 < *y)) y = b.y1;
  return y;
}

// The lines that meet the block (a badge at a picture's corner may stand
// partly past the received column's edge).
Boxes lines_in(IRect block, const Boxes& boxes) {
  Boxes in;
  for (const OcrBox& b : boxes)
    if (b.x1 < block.x2 && b.x2 > block.x1 && b.y1 < block.y2 && b.y2 > block.y1) in.push_back(b);
  return in;
}

bool picture_sized(IRect block) {
  const int w = block.x2 - block.x1, h = block.y2 - block.y1;
  const double sticker = flat_ocr_sticker_max_side();  // a picture is larger than a sticker
  if (w <= sticker) return false;
  return h > sticker || (block.y1 <= kViewTopSlack && h >= page_look().px(kCutPictureMinH));
}

PseudoItem media(IRect screen, const std::optional<OcrBox>& badge) {
  DynMap extras;
  extras.set("segment", true);
  extras.set("inferred", true);
  if (!badge) {
    extras.set("msg_type", Text(U"image"));
    return flat_item(U"图片", kReferClass, U"image", U"left", screen, std::move(extras));
  }
  const Text duration = py::strip(badge->text);
  extras.set("msg_type", Text(U"video"));
  extras.set("duration", duration);
  return flat_item(flat_ocr_format_video_name(duration), kReferClass, U"video", U"left", screen, std::move(extras));
}

// The pictures of the visual blocks, as the message-list analysis makes
// them, that start at the nickname column (within a glyph) and end above
// the topmost line (within a glyph).
std::vector<IRect> block_pictures_above(double column, double top_line, const EmitContext& ctx) {
  std::vector<IRect> out;
  if (!ctx.media_blocks) return out;
  const double reach = page_look().glyph_unit();
  for (const MediaBlock& m : *ctx.media_blocks)
    if (m.item.kind == U"image" && std::abs(m.rect.x1 - column) <= reach && m.rect.y2 <= top_line + reach)
      out.push_back(m.rect);
  return out;
}

}  // namespace

LeadingPictures flat_ocr_leading_pictures(const FlatSegments& segments, const EmitContext& ctx) {
  LeadingPictures out;
  if (ctx.bgr.empty() || !ctx.boxes) return out;
  const std::optional<double> column = nickname_column(segments);
  const std::optional<double> top_line = topmost_line(*ctx.boxes);
  if (!column || !top_line) return out;
  for (const IRect& block : block_pictures_above(*column, *top_line, ctx))
    out.items.push_back(media({ctx.ox + block.x1, ctx.oy + block.y1, ctx.ox + block.x2, ctx.oy + block.y2}, std::nullopt));
  const auto emitted = [&](IRect block) {
    return std::any_of(out.items.begin(), out.items.end(), [&](const PseudoItem& it) {
      return it.rect.x1 < ctx.ox + block.x2 && it.rect.x2 > ctx.ox + block.x1 && it.rect.y1 < ctx.oy + block.y2 &&
             it.rect.y2 > ctx.oy + block.y1;
    });
  };
  const BgrF chat_bg = chat_background(ctx.bgr);
  for (const IRect& block : flat_ocr_column_blocks(ctx.bgr, *column - kColumnSlackPx, 0.0, *top_line, ctx.img_w)) {
    if (block.x1 > *column + kColumnSlackPx || !picture_sized(block) || emitted(block)) continue;
    const Boxes inside = lines_in(block, *ctx.boxes);
    if (inside.size() > 1 || (inside.size() == 1 && !is_badge(inside.front()))) continue;
    // A bubble's flat fill, or words drawn on the background (a nickname
    // row the edge cut), is no picture.
    if (flat_ocr_block_on_bubble_fill(ctx.bgr, block) ||
        fill_shares(ctx.bgr, block, chat_bg).background >= kWordsBackgroundShare)
      continue;
    std::optional<OcrBox> badge;
    if (!inside.empty()) badge = inside.front();
    out.items.push_back(media({ctx.ox + block.x1, ctx.oy + block.y1, ctx.ox + block.x2, ctx.oy + block.y2}, badge));
    if (badge) out.badges.push_back(*badge);
  }
  return out;
}

FlatSegments flat_ocr_segments_without_badges(const FlatSegments& segments, const Boxes& badges) {
  if (badges.empty()) return segments;
  const auto is_taken = [&](const OcrBox& b) {
    return std::any_of(badges.begin(), badges.end(), [&](const OcrBox& t) { return t.same_place(b); });
  };
  FlatSegments out;
  for (FlatSegment s : segments) {
    const std::size_t before = s.contents.size();
    s.contents.erase(std::remove_if(s.contents.begin(), s.contents.end(),
                                    [&](const ContentRow& r) { return is_taken(std::get<0>(r)); }),
                     s.contents.end());
    const bool emptied = before > 0 && s.contents.empty() && s.image_texts.empty() && !s.sender_box && !s.voice_icon;
    if (!emptied) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace kx::chatlens
