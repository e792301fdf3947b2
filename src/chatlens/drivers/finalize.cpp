/*
 * Runs the closing order of clean-up steps over the item list and returns what the last step
 * leaves. Media and voice items are settled first, then message text is cleaned, re-read and
 * merged, and then senders are assigned. The recovery step adds missing lines after that, and name
 * cleaning, sender backfill and sender assignment follow it so that the recovered items pass
 * through them too. The last steps prune items cut by the view edges and clear senders under
 * unread nickname rows. One overload builds a context for the call, the other works in the
 * caller's, and both use the same table.
 */
#include "chatlens/drivers/finalize.hpp"

#include <vector>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/ocr_backfill.hpp"
#include "chatlens/bubbles/short_reply_cleanup.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/drivers/cleanup_steps.hpp"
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
namespace {

// The last clean-up order.
constexpr CleanupStep kFinalizeSteps[] = {
    {"_reclassify_images_with_embedded_duration", steps::reclassify_images_with_embedded_duration},
    {"_attach_video_durations_and_reclassify", steps::attach_video_durations_and_reclassify},
    {"_consolidate_overlapping_media", items_only<consolidate_overlapping_media>},
    {"_trim_tall_media_bottom_gaps", steps::trim_tall_media_bottom_gaps},
    {"_prune_media_overlay_durations", steps::prune_media_overlay_durations},
    {"_remove_items_inside_media", steps::remove_items_inside_media},
    {"_prune_pseudo_media_text_duplicates", items_only<prune_pseudo_media_text_duplicates>},
    {"_demote_text_line_fake_images", steps::demote_text_line_fake_images},
    {"_merge_voice_duration_fragments", steps::merge_voice_duration_fragments},
    {"_merge_consecutive_voice_items", steps::merge_consecutive_voice_items},
    {"_merge_orphan_single_char_messages", steps::merge_orphan_single_char_messages},
    {"_clean_message_item_names", steps::clean_message_item_names},
    {"_refine_text_items_with_crop_ocr", steps::refine_text_items_with_crop_ocr},
    {"_merge_message_continuation_fragments", steps::merge_message_continuation_fragments},
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_clean_message_item_names", steps::clean_message_item_names},
    {"_reclassify_voice_message_items", steps::reclassify_voice_message_items},
    {"_merge_consecutive_voice_items", steps::merge_consecutive_voice_items},
    {"_merge_file_size_only_items", items_only<merge_file_size_only_items>},
    {"_dedupe_message_items", steps::dedupe_message_items},
    {"_sanitize_media_item_senders", items_only<sanitize_media_item_senders>},
    {"_prune_chat_scroll_badge_items", items_only<prune_chat_scroll_badge_items>},
    {"_apply_left_sender_segmentation", steps::apply_left_sender_segmentation},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_apply_left_sender_segmentation", steps::apply_left_sender_segmentation},
    {"_sanitize_media_item_senders", items_only<sanitize_media_item_senders>},
    {"_prune_media_overlay_durations", steps::prune_media_overlay_durations},
    {"_consolidate_overlapping_media", items_only<consolidate_overlapping_media>},
    {"_merge_file_size_only_items", items_only<merge_file_size_only_items>},
    {"_dedupe_message_items", steps::dedupe_message_items},
    {"_recover_missing_message_items_from_ocr", steps::recover_missing_message_items_from_ocr},
    {"_split_items_with_loose_wechat_sender_tokens", items_only<split_items_with_loose_wechat_sender_tokens>},
    {"_clean_message_item_names", steps::clean_message_item_names},
    {"_split_contaminated_short_reply_messages", items_only<split_contaminated_short_reply_messages>},
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_refine_fragmented_bubble_messages", steps::refine_fragmented_bubble_messages},
    {"_prune_mega_text_message_items", steps::prune_mega_text_message_items_with_rows},
    {"_apply_left_sender_segmentation", steps::apply_left_sender_segmentation},
    {"_clean_message_item_names", steps::clean_message_item_names},
    {"_prune_voice_items_cut_by_view_edges", steps::prune_voice_items_cut_by_view_edges},
    {"_prune_quote_bubbles_cut_by_view_edges", steps::prune_quote_bubbles_cut_by_view_edges},
    {"_prune_file_cards_cut_by_view_edges", steps::prune_file_cards_cut_by_view_edges},
    {"_clear_senders_under_unread_nickname_rows", steps::clear_senders_under_unread_nickname_rows},
};

}  // namespace

// Serves a caller that has no context. Detections and crop readings live in the local context and
// are gone when the call returns, so two calls for one screenshot do that work twice. With the
// default empty image, the mega-text step returns its input unchanged.
Items finalize_message_list_items(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                  const cv::Mat& image_bgr, const OcrEnginePtr& ocr_engine) {
  // Copying a cv::Mat copies its header and shares the pixels, so the caller's image must not
  // change during the call.
  AnalysisContext ctx(image_bgr);
  return finalize_message_list_items(items, ctx, boxes, origin, img_w, ocr_engine);
}

// The order of the table matters because each step works on the list the one before it returned,
// and repeated rows are not redundant. Sender segmentation, for example, stands directly before
// and directly after the nearest-sender assignment, so its second run sees the senders filled in
// between. Check every occurrence of a step before moving or removing one.
Items finalize_message_list_items(const Items& items, AnalysisContext& ctx, const Boxes& boxes, FPoint origin,
                                  double img_w, const OcrEnginePtr& ocr_engine) {
  // The table has no step that notes the screenshot height or the file cards, so a pass that looks
  // up either in the context finds what was there before this call.
  CleanupInputs in = cleanup_inputs(ctx, boxes, origin, img_w, ocr_engine);
  // The last argument is the prefix of the trace entries, as in
  // _finalize_message_list_items/_dedupe_message_items, which is written twice because that step
  // runs twice. The span takes its length from the array, so adding a row needs no change here.
  return run_cleanup_steps(items, kFinalizeSteps, in, "_finalize_message_list_items");
}

}  // namespace kx::chatlens
