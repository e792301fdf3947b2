#include "chatlens/repairs/crop_refine.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/cropocr/row_coverage.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/geometry/pair_merge.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/repairs/crop_geometry.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kCropScale = 2.8;          // every text bubble crop is read at this enlargement
constexpr int kThinLineHeight = 22;          // up to this a text item is one OCR line
constexpr std::size_t kMaxGainedChars = 100;  // a longer crop reading took in more than the bubble
constexpr int kMegaTextMinLimit = 110;
constexpr double kMegaTextHeightShare = 0.12;
constexpr std::size_t kMegaTextMaxChars = 180;
constexpr int kBubbleGapMinRows = 6;          // background rows this high part two bubbles
constexpr std::size_t kMaxGroupSize = 3;
constexpr int kFragmentMaxGap = 18;

// The crop rect local to the screenshot; only the left and top are clamped
// here, the reader clamps the rest.
IRect local_crop_rect(IRect crop, FPoint origin) {
  const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
  return {std::max(0, crop.x1 - ox), std::max(0, crop.y1 - oy), crop.x2 - ox, crop.y2 - oy};
}

// A multi-line text item's own rect with a margin; a one-line item's bubble.
IRect text_item_crop_rect(const PseudoItem& it, AnalysisContext& ctx, FPoint origin) {
  const IRect& r = it.rect;
  const int h = std::max(1, r.y2 - r.y1);
  if (h <= kThinLineHeight) return expand_message_crop_rect(to_frect(r), ctx, origin);
  const int pad_x = std::max(4, static_cast<int>((r.x2 - r.x1) * 0.04));
  const int pad_y = std::max(3, static_cast<int>(h * 0.12));
  return {r.x1 - pad_x, r.y1 - pad_y, r.x2 + pad_x, r.y2 + pad_y};
}

// The cleaned crop reading of a bubble; nullopt when the crop reads nothing
// or reads as several messages.
std::optional<Text> cleaned_bubble_reading(AnalysisContext& ctx, IRect crop, FPoint origin,
                                           const OcrEnginePtr& engine) {
  const Text raw = ctx.ocr_crop_text(local_crop_rect(crop, origin), kCropScale, engine);
  if (raw.empty()) return std::nullopt;
  Text cleaned = clean_crop_message_text(raw);
  if (crop_text_looks_like_multi_message(cleaned)) return std::nullopt;
  return cleaned;
}

PseudoItem renamed(const PseudoItem& it, const Text& name) {
  PseudoItem out = it;
  out.name = with_trailing_blank(name);
  return out;
}

// The thin left fragments directly after `start` that continue its text
// within its bubble: a band of the chat background between two parts them.
std::vector<std::size_t> continuation_run(const Items& ordered, std::size_t start, const cv::Mat& image, FPoint origin) {
  std::vector<std::size_t> group{start};
  for (std::size_t j = start + 1; j < ordered.size() && group.size() < kMaxGroupSize; ++j) {
    const PseudoItem& last = ordered[group.back()];
    const PseudoItem& cand = ordered[j];
    if (!is_left_message(cand) || !item_is_thin_ocr_fragment(cand)) break;
    if (cand.rect.y1 - last.rect.y2 > kFragmentMaxGap) break;
    if (!looks_like_wrapped_line_continuation(stripped_name(last), stripped_name(cand))) break;
    if (background_band_between(image, last, cand, origin)) break;
    group.push_back(j);
  }
  return group;
}

// One group (a fragment run, or one item) re-read over its bubble.
PseudoItem reread_group(const PseudoItem& merged, AnalysisContext& ctx, FPoint origin, double img_w,
                        const OcrEnginePtr& engine) {
  const Text merged_text = stripped_name(merged);
  const double img_h = ctx.image().rows;
  const IRect crop = expand_message_crop_rect(to_frect(merged.rect), ctx, origin);
  if (!is_reasonable_single_bubble_crop_rect(to_frect(crop), img_w, img_h)) return merged;
  const auto reading = cleaned_bubble_reading(ctx, crop, origin, engine);
  if (!reading) return merged;
  const Text& cleaned = *reading;
  if (!(merged_text.size() < cleaned.size() && cleaned.size() <= merged_text.size() + kMaxGainedChars)) return merged;
  const Text best = pick_better_message_text(merged_text, cleaned);
  const IRect rect = bbox_area(crop) >= bbox_area(merged.rect) ? crop : merged.rect;
  if (!is_reasonable_single_bubble_crop_rect(to_frect(rect), img_w, img_h)) return merged;
  PseudoItem out = renamed(merged, best);
  out.rect = rect;
  return out;
}

// Is a message item taller than `limit`, longer than a bubble's text, or does
// its text read as several messages, as a crop read over a whole column does?
bool looks_like_mega_text_item(const PseudoItem& it, int limit) {
  if (it.kind != U"message") return false;
  const Text name = stripped_name(it);
  const int h = std::max(0, it.rect.y2 - it.rect.y1);
  return h > limit || name.size() > kMegaTextMaxChars || crop_text_looks_like_multi_message(name);
}

// Is the item one bubble on the screenshot: no band of background rows
// crosses its rect, as the gap between two bubbles of a column would?  A
// long message or a file card at a large display scale is this tall, and a
// quote reply whose panel is close to the background.
bool shows_one_bubble(const PseudoItem& it, AnalysisContext& ctx, FPoint origin) {
  const int h = it.rect.y2 - it.rect.y1, w = it.rect.x2 - it.rect.x1;
  if (h <= 0 || w <= 0) return false;
  const IRect local = item_local_rect(it, origin);
  return !rect_has_background_gap(ctx.image(), local, ctx.chat_bg_bgr(), kBubbleGapMinRows) ||
         background_rows_framed_by_a_bubble(ctx.image(), local);
}

// The crop a group is re-read over (local pixels), or nullopt when its
// bubble is no reasonable single-bubble crop.
std::optional<IRect> group_crop(const PseudoItem& merged, AnalysisContext& ctx, FPoint origin, double img_w) {
  const IRect crop = expand_message_crop_rect(to_frect(merged.rect), ctx, origin);
  if (!is_reasonable_single_bubble_crop_rect(to_frect(crop), img_w, ctx.image().rows)) return std::nullopt;
  return local_crop_rect(crop, origin);
}

}  // namespace

Items refine_text_items_with_crop_ocr(const Items& items, const cv::Mat& image_bgr, FPoint origin,
                                      const OcrEnginePtr& ocr_engine) {
  AnalysisContext ctx(image_bgr);
  return refine_text_items_with_crop_ocr(items, ctx, origin, ocr_engine, Boxes());
}

Items refine_text_items_with_crop_ocr(const Items& items, AnalysisContext& ctx, FPoint origin,
                                      const OcrEnginePtr& ocr_engine, const Boxes& rows) {
  if (!ctx.has_image()) return items;
  const double img_h = ctx.image().rows;
  // The crop of each candidate that needs a read, read side by side;
  // nullopt for the others (a crop that is no single bubble, or whose marks
  // the rows read already, reads nothing new: the item stays).
  std::vector<std::optional<IRect>> crops;
  std::vector<IRect> reads;
  for (const auto& it : items) {
    const Text text = stripped_name(it);
    const bool candidate = is_left_message(it) && !text.empty() && !is_file_message_name(text) &&
                           message_seems_truncated(text, to_frect(it.rect));
    crops.emplace_back();
    if (!candidate) continue;
    const IRect crop = text_item_crop_rect(it, ctx, origin);
    if (!is_reasonable_single_bubble_crop_rect(to_frect(crop), 0, img_h)) continue;
    if (rows_cover_crop(ctx.image(), local_crop_rect(crop, origin), rows, text)) continue;
    crops.back() = crop;
    reads.push_back(local_crop_rect(crop, origin));
  }
  read_crops_ahead(ctx.image(), reads, kCropScale, ocr_engine);
  Items out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (!crops[i]) {
      out.push_back(it);
      continue;
    }
    const Text text = stripped_name(it);
    const std::optional<Text> reading = cleaned_bubble_reading(ctx, *crops[i], origin, ocr_engine);
    const Text best = reading ? pick_better_message_text(text, *reading) : text;
    const bool keep = best == text || best.size() > text.size() + kMaxGainedChars;
    out.push_back(keep ? it : renamed(it, best));
  }
  return out;
}

Items prune_mega_text_message_items(const Items& items, double img_h) {
  const int limit = std::max(kMegaTextMinLimit, static_cast<int>(img_h * kMegaTextHeightShare));
  Items out;
  for (const auto& it : items)
    if (!looks_like_mega_text_item(it, limit)) out.push_back(it);
  return out;
}

Items prune_mega_text_message_items(const Items& items, AnalysisContext& ctx, FPoint origin) {
  if (!ctx.has_image()) return items;
  const int limit = std::max(kMegaTextMinLimit, static_cast<int>(ctx.image().rows * kMegaTextHeightShare));
  Items out;
  for (const auto& it : items)
    if (!looks_like_mega_text_item(it, limit) || shows_one_bubble(it, ctx, origin)) out.push_back(it);
  return out;
}

Items refine_fragmented_bubble_messages(const Items& items, const cv::Mat& image_bgr, FPoint origin, double img_w,
                                        const OcrEnginePtr& ocr_engine) {
  AnalysisContext ctx(image_bgr);
  return refine_fragmented_bubble_messages(items, ctx, origin, img_w, ocr_engine, Boxes());
}

Items refine_fragmented_bubble_messages(const Items& items, AnalysisContext& ctx, FPoint origin, double img_w,
                                        const OcrEnginePtr& ocr_engine, const Boxes& rows) {
  if (items.empty() || !ctx.has_image()) return items;
  Items ordered = items;
  sort_items_top_left(ordered);
  std::set<std::size_t> absorbed;
  Items out;
  std::vector<bool> reread;  // per item of `out`: a group to re-read
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    if (absorbed.count(i)) continue;
    const PseudoItem& it = ordered[i];
    const bool thin = is_left_message(it) && item_is_thin_ocr_fragment(it);
    const bool incomplete = is_left_message(it) && looks_like_incomplete_address(stripped_name(it));
    reread.push_back(thin || incomplete);
    if (!thin && !incomplete) {
      out.push_back(it);
      continue;
    }
    const std::vector<std::size_t> group = thin ? continuation_run(ordered, i, ctx.image(), origin) : std::vector<std::size_t>{i};
    PseudoItem merged = it;
    for (std::size_t g = 1; g < group.size(); ++g) {
      absorbed.insert(group[g]);
      merged = merge_message_pair(merged, ordered[group[g]]);
    }
    out.push_back(std::move(merged));
  }
  // Each group costs one read of its bubble, all of them side by side; a
  // bubble whose marks the rows read already reads nothing new.
  std::vector<IRect> crops;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!reread[i]) continue;
    const auto crop = group_crop(out[i], ctx, origin, img_w);
    if (!crop) continue;
    if (rows_cover_crop(ctx.image(), *crop, rows, stripped_name(out[i])))
      reread[i] = false;
    else
      crops.push_back(*crop);
  }
  read_crops_ahead(ctx.image(), crops, kCropScale, ocr_engine);
  for (std::size_t i = 0; i < out.size(); ++i)
    if (reread[i]) out[i] = reread_group(out[i], ctx, origin, img_w, ocr_engine);
  return prune_mega_text_message_items(dedupe_message_items(out, ctx.image(), origin), ctx, origin);
}

}  // namespace kx::chatlens
