#include "chatlens/lists/pass_chain.hpp"

#include <iterator>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/lists/chain_services.hpp"

namespace kx::chatlens {
namespace {

using Ctx = AnalysisContext;

// One step: the pass's module-level name, why it runs once more where it
// repeats (nullptr on its first run), and the pass given the analysis.
struct ChainStep {
  const char* name;
  const char* again;
  Items (*run)(Items, Ctx&);
};

Items sorted(Items xs, Ctx&) {
  sort_items_by_position(xs);
  return xs;
}
Items backfill_senders(Items xs, Ctx& c) { return backfill_sender_from_ocr_boxes(xs, c.boxes, c.origin, c.img_w); }
Items nearest_senders(Items xs, Ctx& c) {
  return assign_nearest_sender_to_left_items(xs, c.boxes, c.origin, c.img_w);
}
Items bubble_merge(Items xs, Ctx& c) { return merge_adjacent_bubble_message_items(xs, c.img_w, c.origin, c.image()); }
Items embedded_senders(Items xs, Ctx&) { return split_items_with_embedded_wechat_sender(xs); }
Items scroll_badges(Items xs, Ctx&) { return prune_chat_scroll_badge_items(xs); }

// The two passes before the timed part of the chain.
constexpr ChainStep kLeadSteps[] = {
    {"sort", nullptr, sorted},
    {"_merge_wrapped_message_items", nullptr,
     [](Items xs, Ctx& c) { return merge_wrapped_message_items(xs, c.img_w, c.whole_origin); }},
    {"_merge_false_image_text_tails", nullptr,
     [](Items xs, Ctx& c) { return merge_false_image_text_tails(xs, c.boxes, c.origin, c.image(), c.engine); }},
};

// The timed part, in its fixed order.
constexpr ChainStep kTimedSteps[] = {
    {"_postprocess_message_items", nullptr,
     [](Items xs, Ctx& c) { return postprocess_message_items(xs, c, c.img_w, c.boxes, c.origin); }},
    {"_ensure_short_bubble_items", nullptr,
     [](Items xs, Ctx& c) {
       ensure_short_bubble_items(xs, c.image(), c.boxes, c.whole_origin, c.img_w, c.engine, c.file_cards);
       return xs;
     }},
    {"_recover_wechat_sender_reply_bubbles", nullptr,
     [](Items xs, Ctx& c) {
       recover_wechat_sender_reply_bubbles(xs, c.image(), c.boxes, c.whole_origin, c.img_w, c.engine);
       return xs;
     }},
    {"_prune_file_icon_spurious_items", nullptr,
     [](Items xs, Ctx& c) { return prune_file_icon_spurious_items(xs, c.file_cards, c.origin, c.img_w); }},
    {"_prune_absurd_item_rects", nullptr,  // only with an image: the height is the image's own
     [](Items xs, Ctx& c) { return c.has_image() ? prune_absurd_item_rects(xs, c.image().rows) : xs; }},
    {"_inject_missing_image_items", nullptr,
     [](Items xs, Ctx& c) { return inject_missing_image_items(xs, c.image(), c.boxes, c.whole_origin, c.img_w); }},
    {"_promote_misclassified_image_messages", nullptr,
     [](Items xs, Ctx& c) {
       return promote_misclassified_image_messages(xs, c.image(), c.boxes, c.whole_origin, c.img_w);
     }},
    {"_promote_interior_ocr_regions_to_images", nullptr,
     [](Items xs, Ctx& c) { return promote_interior_ocr_regions_to_images(xs, c.origin, c.img_w, c.image()); }},
    {"_split_stacked_media_items", nullptr,
     [](Items xs, Ctx& c) { return split_stacked_media_items(xs, c.image(), c.boxes, c.whole_origin, c.img_w); }},
    {"_merge_overlapping_media_items", nullptr, [](Items xs, Ctx&) { return merge_overlapping_media_items(xs); }},
    {"_backfill_sender_from_ocr_boxes", nullptr, backfill_senders},
    {"_assign_nearest_sender_to_left_items", nullptr, nearest_senders},
    {"_dedupe_message_items", nullptr, [](Items xs, Ctx&) { return dedupe_message_items(xs); }},
    {"_prune_dimension_noise_items", nullptr, [](Items xs, Ctx&) { return prune_dimension_noise_items(xs); }},
    {"_recover_missing_message_items_from_ocr", nullptr,
     [](Items xs, Ctx& c) {
       return recover_missing_message_items_from_ocr(xs, c.boxes, c.whole_origin, c.img_w, c.image());
     }},
    {"_backfill_sender_from_ocr_boxes", "the recovered messages need senders", backfill_senders},
    {"_assign_nearest_sender_to_left_items", "the recovered messages need senders", nearest_senders},
    {"_recover_bottom_tail_messages", nullptr,
     [](Items xs, Ctx& c) {
       return recover_bottom_tail_messages(xs, c.image(), c.boxes, c.whole_origin, c.img_w, c.engine);
     }},
    {"_backfill_sender_from_ocr_boxes", "the bottom tail needs senders", backfill_senders},
    {"_assign_nearest_sender_to_left_items", "the bottom tail needs senders", nearest_senders},
    {"_split_items_with_embedded_wechat_sender", nullptr, embedded_senders},
    {"_split_items_with_loose_wechat_sender_tokens", nullptr,
     [](Items xs, Ctx&) { return split_items_with_loose_wechat_sender_tokens(xs); }},
    {"_merge_adjacent_bubble_message_items", nullptr, bubble_merge},
    {"_prune_chat_scroll_badge_items", nullptr, scroll_badges},
    {"_merge_quote_bar_image_text_pairs", nullptr,
     [](Items xs, Ctx& c) { return merge_quote_bar_image_text_pairs(xs, c.image(), c.origin); }},
    {"_coalesce_quote_bar_bubble_items", nullptr,
     [](Items xs, Ctx& c) { return coalesce_quote_bar_bubble_items(xs, c.image(), c.origin); }},
    {"_normalize_quote_reply_items", nullptr,
     [](Items xs, Ctx& c) { return normalize_quote_reply_items(xs, c.image(), c.origin, c.boxes); }},
    {"_split_items_with_embedded_wechat_sender", "quote merges can join a nickname into a text", embedded_senders},
    {"_backfill_sender_from_ocr_boxes", "split items need senders", backfill_senders},
    {"_prune_chat_scroll_badge_items", "splits can leave a scroll badge of their own", scroll_badges},
    {"_drop_left_system_message_duplicates", nullptr,
     [](Items xs, Ctx&) { return drop_left_system_message_duplicates(xs); }},
    {"_normalize_layout_sides", nullptr,
     [](Items xs, Ctx& c) { return normalize_layout_sides(xs, c.whole_origin, c.img_w); }},
    {"_prune_mid_media_mislabels", nullptr,
     [](Items xs, Ctx& c) { return prune_mid_media_mislabels(xs, c.origin, c.img_w); }},
    {"_prune_offcolumn_message_items", nullptr,
     [](Items xs, Ctx& c) { return prune_offcolumn_message_items(xs, c.origin, c.img_w); }},
    {"_remove_items_inside_media", nullptr, [](Items xs, Ctx&) { return remove_items_inside_media(xs); }},
    {"_recover_stacked_image_items_from_visual", nullptr,
     [](Items xs, Ctx& c) {
       return recover_stacked_image_items_from_visual(xs, c.image(), c.boxes, c.whole_origin, c.img_w);
     }},
    {"_recover_orphan_short_bubbles", nullptr,
     [](Items xs, Ctx& c) {
       return recover_orphan_short_bubbles(xs, c.image(), c.boxes, c.whole_origin, c.img_w, c.engine);
     }},
    {"_merge_adjacent_bubble_message_items", "recovered short bubbles can continue a grey bubble", bubble_merge},
    {"_merge_message_continuation_fragments", nullptr,
     [](Items xs, Ctx&) { return merge_message_continuation_fragments(xs); }},
    {"_split_contaminated_short_reply_messages", nullptr,
     [](Items xs, Ctx&) { return split_contaminated_short_reply_messages(xs); }},
    {"_dedupe_nearby_short_reply_messages", nullptr,
     [](Items xs, Ctx&) { return dedupe_nearby_short_reply_messages(xs); }},
    {"_backfill_short_reply_senders", nullptr,
     [](Items xs, Ctx& c) {
       return backfill_short_reply_senders(xs, c.image(), c.boxes, c.whole_origin, c.img_w, c.engine);
     }},
    {"_expand_narrow_left_media_rects", nullptr,
     [](Items xs, Ctx& c) { return expand_narrow_left_media_rects(xs, c.origin, c.img_w, c.boxes); }},
    {"_assign_nearest_sender_to_left_items", "widened pictures and short replies move the nearest rows",
     nearest_senders},
    {"_apply_left_sender_segmentation", nullptr,
     [](Items xs, Ctx& c) { return apply_left_sender_segmentation(xs, c.boxes, c.origin, c.img_w, c.image()); }},
    {"_fix_short_reply_message_names", nullptr, [](Items xs, Ctx&) { return fix_short_reply_message_names(xs); }},
    {"_finalize_message_list_items", nullptr,
     [](Items xs, Ctx& c) { return finalize_message_list_items(xs, c, c.boxes, c.origin, c.img_w, c.engine); }},
    {"_demote_text_line_fake_images", "the late list can leave wide picture lines",
     [](Items xs, Ctx& c) { return demote_text_line_fake_images(xs, c.boxes, c.origin, c.image(), c.engine); }},
    {"sort", "the final order", sorted},
};

template <std::size_t N>
Items run_steps(Items items, const ChainStep (&steps)[N], Ctx& ctx) {
  for (const ChainStep& step : steps) {
    items = step.run(std::move(items), ctx);
    trace_step(ctx.trace.get(), step.name, items);
  }
  return items;
}

}  // namespace

Items run_message_pass_chain(Items items, AnalysisContext& ctx, PerfLog* perf_out) {
  items = run_steps(std::move(items), kLeadSteps, ctx);
  const double started = perf_out ? monotonic_seconds() : 0.0;
  items = run_steps(std::move(items), kTimedSteps, ctx);
  if (perf_out) perf_out->emplace_back("postprocess_ms", ms_since(started));
  return items;
}

}  // namespace kx::chatlens
