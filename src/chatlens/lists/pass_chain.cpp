#include "chatlens/lists/pass_chain.hpp"

#include <utility>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/short_reply_cleanup.hpp"
#include "chatlens/bubbles/system_items.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/cropocr/short_reply_fix.hpp"
#include "chatlens/drivers/cleanup_steps.hpp"
#include "chatlens/drivers/pass_steps.hpp"
#include "chatlens/geometry/media_overlap.hpp"
#include "chatlens/lists/chain_steps.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/recovery/picture_items.hpp"
#include "chatlens/senders/swallowed.hpp"

namespace kx::chatlens {
namespace {

// The passes before the timed part of the chain.
constexpr CleanupStep kLeadSteps[] = {
    {"sort", steps::sort_by_position},
    {"_merge_wrapped_message_items", steps::merge_wrapped_message_items},
    {"_merge_false_image_text_tails", steps::merge_false_image_text_tails},
};

// The timed part, in its fixed order.  A pass that runs again says why.
constexpr CleanupStep kTimedSteps[] = {
    {"_postprocess_message_items", steps::postprocess_message_items},
    {"_ensure_short_bubble_items", steps::ensure_short_bubble_items},
    {"_recover_wechat_sender_reply_bubbles", steps::recover_wechat_sender_reply_bubbles},
    // Down to the recovered messages' senders, the picture and sender sweep
    // that ends the main clean-up list runs again over the bubbles recovered
    // above.
    {"_prune_file_icon_spurious_items", steps::prune_file_icon_spurious_items_by_first_cards},
    {"_prune_absurd_item_rects", steps::prune_absurd_item_rects_with_image},
    {"_inject_missing_image_items", steps::inject_missing_image_items},
    {"_promote_misclassified_image_messages", steps::promote_misclassified_image_messages},
    {"_promote_interior_ocr_regions_to_images", steps::promote_interior_ocr_regions_to_images},
    {"_split_stacked_media_items", steps::split_stacked_media_items_alone},
    {"_merge_overlapping_media_items", items_only<merge_overlapping_media_items>},
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_dedupe_message_items", steps::dedupe_message_items},
    {"_prune_dimension_noise_items", items_only<prune_dimension_noise_items>},
    {"_recover_missing_message_items_from_ocr", steps::recover_missing_message_items_from_ocr},
    // The recovered messages need senders.
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_recover_bottom_tail_messages", steps::recover_bottom_tail_messages},
    // The bottom tail needs senders.
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_split_items_with_embedded_wechat_sender", items_only<split_items_with_embedded_wechat_sender>},
    {"_split_items_with_loose_wechat_sender_tokens", items_only<split_items_with_loose_wechat_sender_tokens>},
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_prune_chat_scroll_badge_items", items_only<prune_chat_scroll_badge_items>},
    {"_merge_quote_bar_image_text_pairs", steps::merge_quote_bar_image_text_pairs},
    {"_coalesce_quote_bar_bubble_items", steps::coalesce_quote_bar_bubble_items},
    {"_normalize_quote_reply_items", steps::normalize_quote_reply_items},
    // Quote merges can join a nickname into a text.
    {"_split_items_with_embedded_wechat_sender", items_only<split_items_with_embedded_wechat_sender>},
    // Split items need senders.
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    // Splits can leave a scroll badge of their own.
    {"_prune_chat_scroll_badge_items", items_only<prune_chat_scroll_badge_items>},
    {"_drop_left_system_message_duplicates", items_only<drop_left_system_message_duplicates>},
    {"_normalize_layout_sides", steps::normalize_layout_sides},
    {"_prune_mid_media_mislabels", steps::prune_mid_media_mislabels},
    {"_prune_offcolumn_message_items", steps::prune_offcolumn_message_items},
    {"_remove_items_inside_media", steps::remove_items_inside_media},
    {"_recover_stacked_image_items_from_visual", steps::recover_stacked_image_items_from_visual},
    {"_recover_orphan_short_bubbles", steps::recover_orphan_short_bubbles},
    // Recovered short bubbles can continue a grey bubble.
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_merge_message_continuation_fragments", steps::merge_message_continuation_fragments},
    {"_split_contaminated_short_reply_messages", items_only<split_contaminated_short_reply_messages>},
    {"_dedupe_nearby_short_reply_messages", items_only<dedupe_nearby_short_reply_messages>},
    {"_backfill_short_reply_senders", steps::backfill_short_reply_senders},
    {"_expand_narrow_left_media_rects", steps::expand_narrow_left_media_rects},
    // Widened pictures and short replies move the nearest rows.
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_apply_left_sender_segmentation", steps::apply_left_sender_segmentation},
    {"_fix_short_reply_message_names", items_only<fix_short_reply_message_names>},
    {"_finalize_message_list_items", steps::finalize_message_list_items},
    // The late list can leave wide picture lines.
    {"_demote_text_line_fake_images", steps::demote_text_line_fake_images},
    // Rect refinements from OCR lines can shrink a short reply to its glyphs again.
    {"short bubble rects", steps::fit_short_replies_to_bubbles},
    // A short reply's glyphs, read in the bubble the rects now hold.
    {"short reply glyphs", steps::settle_short_reply_glyph_names},
    // The final order.
    {"sort", steps::sort_by_position},
};

}  // namespace

Items run_message_pass_chain(Items items, AnalysisContext& ctx, PerfLog* perf_out) {
  CleanupInputs in = cleanup_inputs(ctx, ctx.boxes, ctx.origin, ctx.img_w, ctx.engine);
  items = run_cleanup_steps(std::move(items), kLeadSteps, in);
  const double started = perf_out ? monotonic_seconds() : 0.0;
  items = run_cleanup_steps(std::move(items), kTimedSteps, in);
  if (perf_out) perf_out->emplace_back("postprocess_ms", ms_since(started));
  return items;
}

}  // namespace kx::chatlens
