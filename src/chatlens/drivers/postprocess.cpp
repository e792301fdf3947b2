#include "chatlens/drivers/postprocess.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/external_senders.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/ocr_backfill.hpp"
#include "chatlens/attribution/rect_refine.hpp"
#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/bubbles/system_items.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/drivers/pass_steps.hpp"
#include "chatlens/filecards/card_detector.hpp"
#include "chatlens/filecards/card_items.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/filecards/multi_file_split.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/geometry/layout_sides.hpp"
#include "chatlens/geometry/media_column.hpp"
#include "chatlens/geometry/media_overlap.hpp"
#include "chatlens/geometry/pruning.hpp"
#include "chatlens/geometry/stacked_split.hpp"
#include "chatlens/intake/file_names.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/layout/interior.hpp"
#include "chatlens/layout/pruning.hpp"
#include "chatlens/media/durations.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/merge/bubble_merge.hpp"
#include "chatlens/recovery/missing_lines.hpp"
#include "chatlens/recovery/picture_items.hpp"
#include "chatlens/repairs/fragments.hpp"
#include "chatlens/repairs/media_rects.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/repairs/short_reply_senders.hpp"
#include "chatlens/senders/pure_rows.hpp"
#include "chatlens/senders/segmentation.hpp"
#include "chatlens/senders/swallowed.hpp"

namespace kx::chatlens {
namespace {

constexpr double kDefaultImageHeight = 800;

// The screenshot's height; without an image, the extent of the items: the
// lowest bottom edge made local (item rects are screen pixels), or a
// default height when there are no items.
double screenshot_height(const Items& items, const AnalysisContext& ctx, FPoint origin) {
  if (ctx.has_image()) return ctx.image().rows;
  if (items.empty()) return kDefaultImageHeight;
  int bottom = items.front().rect.y2;
  for (const auto& it : items) bottom = std::max(bottom, it.rect.y2);
  return bottom - static_cast<int>(origin.y);
}

std::vector<IRect> valid_file_cards(const AnalysisContext& ctx, const Boxes& boxes, double img_w) {
  const std::vector<IRect> cards =
      ctx.has_image() ? detect_file_card_rects(ctx.image(), img_w) : std::vector<IRect>();
  return filter_valid_file_cards(cards, boxes, ctx.image(), img_w);
}

}  // namespace

Items postprocess_message_items(const Items& items, double img_w, const Boxes& boxes, FPoint origin,
                                const cv::Mat& image_bgr) {
  AnalysisContext ctx(image_bgr);
  return postprocess_message_items(items, ctx, img_w, boxes, origin);
}

Items postprocess_message_items(const Items& items, AnalysisContext& ctx, double img_w, const Boxes& boxes,
                                FPoint origin) {
  const cv::Mat& image = ctx.image();
  const int w = static_cast<int>(img_w);
  const IPoint io{static_cast<int>(origin.x), static_cast<int>(origin.y)};
  const std::vector<PassStep> steps = {
      {"_normalize_file_message_names", [&](const Items& xs) { return normalize_file_message_names(xs); }},
      {"_normalize_system_messages", [&](const Items& xs) { return normalize_system_messages(xs, w, io); }},
      {"_drop_left_system_message_duplicates", [&](const Items& xs) { return drop_left_system_message_duplicates(xs); }},
      {"_normalize_layout_sides", [&](const Items& xs) { return normalize_layout_sides(xs, io, w); }},
      {"_split_items_with_embedded_wechat_sender", [&](const Items& xs) { return split_items_with_embedded_wechat_sender(xs); }},
      {"_split_items_with_loose_wechat_sender_tokens", [&](const Items& xs) { return split_items_with_loose_wechat_sender_tokens(xs); }},
      {"_merge_adjacent_bubble_message_items", [&](const Items& xs) { return merge_adjacent_bubble_message_items(xs, w, origin, image); }},
      {"_prune_mid_media_mislabels", [&](const Items& xs) { return prune_mid_media_mislabels(xs, origin, img_w); }},
      {"_prune_offcolumn_message_items", [&](const Items& xs) { return prune_offcolumn_message_items(xs, origin, img_w); }},
      {"_reclassify_mislabeled_files", [&](const Items& xs) { return reclassify_mislabeled_files(xs, boxes, io, w); }},
      {"_prune_oversized_text_items", [&](const Items& xs) { return prune_oversized_text_items(xs); }},
      {"img_h", [&](const Items& xs) { ctx.list_img_h = screenshot_height(xs, ctx, origin); return xs; }},
      {"_prune_absurd_item_rects", [&](const Items& xs) { return prune_absurd_item_rects(xs, ctx.list_img_h); }},
      {"_prune_phantom_media_items", [&](const Items& xs) { return prune_phantom_media_items(xs, ctx.list_img_h); }},
      {"_prune_noise_message_items", [&](const Items& xs) { return prune_noise_message_items(xs, img_w); }},
      {"_prune_media_overlay_durations", [&](const Items& xs) { return prune_media_overlay_durations(xs, img_w, origin); }},
      {"_attach_video_durations_and_reclassify", [&](const Items& xs) { return attach_video_durations_and_reclassify(xs, img_w, origin); }},
      {"_merge_orphan_single_char_messages", [&](const Items& xs) { return merge_orphan_single_char_messages(xs); }},
      {"_clean_message_item_names", [&](const Items& xs) { return clean_message_item_names(xs); }},
      {"_reclassify_voice_message_items", [&](const Items& xs) { return reclassify_voice_message_items(xs); }},
      {"_remove_items_inside_media", [&](const Items& xs) { return remove_items_inside_media(xs); }},
      {"file_cards", [&](const Items& xs) { ctx.list_file_cards = valid_file_cards(ctx, boxes, img_w); return xs; }},
      {"_split_multi_file_items", [&](const Items& xs) { return split_multi_file_items(xs, boxes, origin, img_w, ctx.list_file_cards); }},
      {"_ensure_file_items_from_cards", [&](const Items& xs) { return ensure_file_items_from_cards(xs, boxes, origin, img_w, ctx.list_file_cards); }},
      {"_merge_items_by_file_cards", [&](const Items& xs) { return merge_items_by_file_cards(xs, boxes, origin, img_w, ctx.list_file_cards); }},
      {"_prune_file_icon_spurious_items", [&](const Items& xs) { return prune_file_icon_spurious_items(xs, ctx.list_file_cards, origin, img_w); }},
      {"_normalize_file_message_names", [&](const Items& xs) { return normalize_file_message_names(xs); }},
      {"_dedupe_message_items", [&](const Items& xs) { return dedupe_message_items(xs); }},
      {"_promote_interior_ocr_regions_to_images", [&](const Items& xs) { return promote_interior_ocr_regions_to_images(xs, origin, img_w, image); }},
      {"_merge_overlapping_media_items", [&](const Items& xs) { return merge_overlapping_media_items(xs); }},
      {"_refine_item_rects_from_ocr", [&](const Items& xs) { return refine_item_rects_from_ocr(xs, boxes, origin, img_w, ctx.list_file_cards); }},
      {"_merge_adjacent_bubble_message_items", [&](const Items& xs) { return merge_adjacent_bubble_message_items(xs, w, origin, image); }},
      {"_refine_left_media_rects", [&](const Items& xs) { return refine_left_media_rects(xs, ctx, origin, img_w, ctx.image_like_rects()); }},
      {"_expand_narrow_left_media_rects", [&](const Items& xs) { return expand_narrow_left_media_rects(xs, origin, img_w, boxes); }},
      {"_split_stacked_media_items", [&](const Items& xs) { return split_stacked_media_items(xs, image, boxes, io, w, ctx.image_like_rects()); }},
      {"_snap_left_media_to_chat_column", [&](const Items& xs) { return snap_left_media_to_chat_column(xs, io, w); }},
      {"_normalize_external_sender_items", [&](const Items& xs) { return normalize_external_sender_items(xs); }},
      {"_inject_sender_rows_from_ocr_boxes", [&](const Items& xs) { return inject_sender_rows_from_ocr_boxes(xs, boxes, origin, img_w, image); }},
      {"_attach_sender_labels", [&](const Items& xs) { return attach_sender_labels(xs); }},
      {"_backfill_sender_from_labels", [&](const Items& xs) { return backfill_sender_from_labels(xs, boxes, origin, img_w); }},
      {"_backfill_sender_from_ocr_boxes", [&](const Items& xs) { return backfill_sender_from_ocr_boxes(xs, boxes, origin, img_w); }},
      {"_promote_pure_sender_rows", [&](const Items& xs) { return promote_pure_sender_rows(xs, image, origin); }},
      {"_demote_short_reply_sender_rows", [&](const Items& xs) { return demote_short_reply_sender_rows(xs); }},
      {"_sanitize_sender_fields", [&](const Items& xs) { return sanitize_sender_fields(xs, image, origin); }},
      {"_assign_nearest_sender_to_left_items", [&](const Items& xs) { return assign_nearest_sender_to_left_items(xs, boxes, origin, img_w); }},
      {"_backfill_sender_from_ocr_boxes", [&](const Items& xs) { return backfill_sender_from_ocr_boxes(xs, boxes, origin, img_w); }},
      {"_prune_sender_inline_fragments", [&](const Items& xs) { return prune_sender_inline_fragments(xs, image, origin); }},
      {"_normalize_file_message_names", [&](const Items& xs) { return normalize_file_message_names(xs); }},
      {"_prune_noise_message_items", [&](const Items& xs) { return prune_noise_message_items(xs, img_w); }},
      {"_prune_media_overlay_durations", [&](const Items& xs) { return prune_media_overlay_durations(xs, img_w, origin); }},
      {"_prune_phantom_media_items", [&](const Items& xs) { return prune_phantom_media_items(xs, ctx.list_img_h); }},
      {"_dedupe_message_items", [&](const Items& xs) { return dedupe_message_items(xs); }},
      {"_prune_file_icon_spurious_items", [&](const Items& xs) { return prune_file_icon_spurious_items(xs, ctx.list_file_cards, origin, img_w); }},
      {"_inject_missing_image_items", [&](const Items& xs) { return inject_missing_image_items(xs, image, boxes, io, w); }},
      {"_promote_misclassified_image_messages", [&](const Items& xs) { return promote_misclassified_image_messages(xs, image, boxes, io, w); }},
      {"_promote_interior_ocr_regions_to_images", [&](const Items& xs) { return promote_interior_ocr_regions_to_images(xs, origin, img_w, image); }},
      {"_split_stacked_media_items", [&](const Items& xs) { return split_stacked_media_items(xs, image, boxes, io, w, {}); }},
      {"_merge_overlapping_media_items", [&](const Items& xs) { return merge_overlapping_media_items(xs); }},
      {"_backfill_sender_from_ocr_boxes", [&](const Items& xs) { return backfill_sender_from_ocr_boxes(xs, boxes, origin, img_w); }},
      {"_assign_nearest_sender_to_left_items", [&](const Items& xs) { return assign_nearest_sender_to_left_items(xs, boxes, origin, img_w); }},
      {"_dedupe_message_items", [&](const Items& xs) { return dedupe_message_items(xs); }},
      {"_prune_dimension_noise_items", [&](const Items& xs) { return prune_dimension_noise_items(xs); }},
      {"_recover_missing_message_items_from_ocr", [&](const Items& xs) { return recover_missing_message_items_from_ocr(xs, boxes, io, w, image); }},
      {"_backfill_sender_from_ocr_boxes", [&](const Items& xs) { return backfill_sender_from_ocr_boxes(xs, boxes, origin, img_w); }},
      {"_assign_nearest_sender_to_left_items", [&](const Items& xs) { return assign_nearest_sender_to_left_items(xs, boxes, origin, img_w); }},
      {"_merge_adjacent_bubble_message_items", [&](const Items& xs) { return merge_adjacent_bubble_message_items(xs, w, origin, image); }},
      {"_normalize_layout_sides", [&](const Items& xs) { return normalize_layout_sides(xs, io, w); }},
      {"_prune_mid_media_mislabels", [&](const Items& xs) { return prune_mid_media_mislabels(xs, origin, img_w); }},
      {"_prune_offcolumn_message_items", [&](const Items& xs) { return prune_offcolumn_message_items(xs, origin, img_w); }},
      {"_remove_items_inside_media", [&](const Items& xs) { return remove_items_inside_media(xs); }},
  };
  return run_pass_steps(items, steps, ctx.trace.get(), "_postprocess_message_items");
}

}  // namespace kx::chatlens
