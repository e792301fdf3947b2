#include "chatlens/drivers/finalize.hpp"

#include <vector>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/ocr_backfill.hpp"
#include "chatlens/bubbles/short_reply_cleanup.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/drivers/pass_steps.hpp"
#include "chatlens/media/durations.hpp"
#include "chatlens/media/file_rows.hpp"
#include "chatlens/media/overlap.hpp"
#include "chatlens/media/tall_media.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/media/voice_merge.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/merge/bubble_merge.hpp"
#include "chatlens/merge/false_tails.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/recovery/missing_lines.hpp"
#include "chatlens/repairs/crop_refine.hpp"
#include "chatlens/repairs/fragments.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/name_prefix.hpp"
#include "chatlens/senders/segmentation.hpp"
#include "chatlens/senders/swallowed.hpp"

namespace kx::chatlens {

Items finalize_message_list_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                  const cv::Mat& image_bgr, const OcrEnginePtr& ocr_engine) {
  AnalysisContext ctx(image_bgr);
  return finalize_message_list_items(items, ctx, boxes, origin, img_w, ocr_engine);
}

Items finalize_message_list_items(const Items& items, AnalysisContext& ctx, const Boxes& boxes, FPoint origin,
                                  double img_w, const OcrEnginePtr& ocr_engine) {
  const cv::Mat& image = ctx.image();
  const int w = static_cast<int>(img_w);
  const IPoint io{static_cast<int>(origin.x), static_cast<int>(origin.y)};
  // The oversized-text step runs only with an image that has rows.
  const double img_h = image.rows;
  const std::vector<PassStep> steps = {
      {"_reclassify_images_with_embedded_duration", [&](const Items& xs) { return reclassify_images_with_embedded_duration(xs, boxes, origin, ctx, ocr_engine); }},
      {"_attach_video_durations_and_reclassify", [&](const Items& xs) { return attach_video_durations_and_reclassify(xs, img_w, origin); }},
      {"_consolidate_overlapping_media", [&](const Items& xs) { return consolidate_overlapping_media(xs); }},
      {"_trim_tall_media_bottom_gaps", [&](const Items& xs) { return trim_tall_media_bottom_gaps(xs, image, origin, boxes, img_w); }},
      {"_prune_media_overlay_durations", [&](const Items& xs) { return prune_media_overlay_durations(xs, img_w, origin); }},
      {"_remove_items_inside_media", [&](const Items& xs) { return remove_items_inside_media(xs); }},
      {"_prune_pseudo_media_text_duplicates", [&](const Items& xs) { return prune_pseudo_media_text_duplicates(xs); }},
      {"_demote_text_line_fake_images", [&](const Items& xs) { return demote_text_line_fake_images(xs, boxes, origin, image, ocr_engine); }},
      {"_merge_voice_duration_fragments", [&](const Items& xs) { return merge_voice_duration_fragments(xs); }},
      {"_merge_consecutive_voice_items", [&](const Items& xs) { return merge_consecutive_voice_items(xs); }},
      {"_merge_orphan_single_char_messages", [&](const Items& xs) { return merge_orphan_single_char_messages(xs); }},
      {"_clean_message_item_names", [&](const Items& xs) { return clean_message_item_names(xs); }},
      {"_refine_text_items_with_crop_ocr", [&](const Items& xs) { return refine_text_items_with_crop_ocr(xs, ctx, origin, ocr_engine); }},
      {"_merge_message_continuation_fragments", [&](const Items& xs) { return merge_message_continuation_fragments(xs); }},
      {"_merge_adjacent_bubble_message_items", [&](const Items& xs) { return merge_adjacent_bubble_message_items(xs, w, origin, image); }},
      {"_clean_message_item_names", [&](const Items& xs) { return clean_message_item_names(xs); }},
      {"_reclassify_voice_message_items", [&](const Items& xs) { return reclassify_voice_message_items(xs); }},
      {"_merge_consecutive_voice_items", [&](const Items& xs) { return merge_consecutive_voice_items(xs); }},
      {"_merge_file_size_only_items", [&](const Items& xs) { return merge_file_size_only_items(xs); }},
      {"_dedupe_message_items", [&](const Items& xs) { return dedupe_message_items(xs); }},
      {"_sanitize_media_item_senders", [&](const Items& xs) { return sanitize_media_item_senders(xs); }},
      {"_prune_chat_scroll_badge_items", [&](const Items& xs) { return prune_chat_scroll_badge_items(xs); }},
      {"_apply_left_sender_segmentation", [&](const Items& xs) { return apply_left_sender_segmentation(xs, boxes, origin, img_w, image); }},
      {"_assign_nearest_sender_to_left_items", [&](const Items& xs) { return assign_nearest_sender_to_left_items(xs, boxes, origin, img_w); }},
      {"_apply_left_sender_segmentation", [&](const Items& xs) { return apply_left_sender_segmentation(xs, boxes, origin, img_w, image); }},
      {"_sanitize_media_item_senders", [&](const Items& xs) { return sanitize_media_item_senders(xs); }},
      {"_prune_media_overlay_durations", [&](const Items& xs) { return prune_media_overlay_durations(xs, img_w, origin); }},
      {"_consolidate_overlapping_media", [&](const Items& xs) { return consolidate_overlapping_media(xs); }},
      {"_merge_file_size_only_items", [&](const Items& xs) { return merge_file_size_only_items(xs); }},
      {"_dedupe_message_items", [&](const Items& xs) { return dedupe_message_items(xs); }},
      {"_recover_missing_message_items_from_ocr", [&](const Items& xs) { return recover_missing_message_items_from_ocr(xs, boxes, io, w, image); }},
      {"_split_items_with_loose_wechat_sender_tokens", [&](const Items& xs) { return split_items_with_loose_wechat_sender_tokens(xs); }},
      {"_clean_message_item_names", [&](const Items& xs) { return clean_message_item_names(xs); }},
      {"_split_contaminated_short_reply_messages", [&](const Items& xs) { return split_contaminated_short_reply_messages(xs); }},
      {"_backfill_sender_from_ocr_boxes", [&](const Items& xs) { return backfill_sender_from_ocr_boxes(xs, boxes, origin, img_w); }},
      {"_assign_nearest_sender_to_left_items", [&](const Items& xs) { return assign_nearest_sender_to_left_items(xs, boxes, origin, img_w); }},
      {"_refine_fragmented_bubble_messages", [&](const Items& xs) { return refine_fragmented_bubble_messages(xs, ctx, origin, img_w, ocr_engine); }},
      {"_prune_mega_text_message_items", [&](const Items& xs) { return img_h > 0 ? prune_mega_text_message_items(xs, img_h) : xs; }},
      {"_apply_left_sender_segmentation", [&](const Items& xs) { return apply_left_sender_segmentation(xs, boxes, origin, img_w, image); }},
      {"_clean_message_item_names", [&](const Items& xs) { return clean_message_item_names(xs); }},
  };
  return run_pass_steps(items, steps, ctx.trace.get(), "_finalize_message_list_items");
}

}  // namespace kx::chatlens
