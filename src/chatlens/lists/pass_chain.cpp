#include "chatlens/lists/pass_chain.hpp"

#include "chatlens/bubbles/item_slots.hpp"
#include "chatlens/lists/chain_services.hpp"

namespace kx::chatlens {
namespace {

// The capture origin for passes that take whole pixels (int() of each part).
IPoint whole_origin(FPoint o) { return {static_cast<int>(o.x), static_cast<int>(o.y)}; }

// Steps 14 and 15 and their repeats: senders from OCR nickname lines, then
// the nearest nickname row above each left message.
Items backfill_senders(const Items& items, const ChainInputs& in) {
  return backfill_sender_from_ocr_boxes(items, in.boxes, in.origin, in.img_w);
}
Items assign_nearest_senders(const Items& items, const ChainInputs& in) {
  return assign_nearest_sender_to_left_items(items, in.boxes, in.origin, in.img_w);
}

// Steps 4 to 13: the main clean-up list, then short bubbles, pruning and
// the picture recoveries.
Items clean_up_and_recover_media(Items items, const ChainInputs& in) {
  const IPoint o = whole_origin(in.origin);
  items = postprocess_message_items(items, in.ctx, in.img_w, in.boxes, in.origin);
  ensure_short_bubble_items(items, in.image_bgr, in.boxes, o, in.img_w, in.ocr_engine, in.file_cards);
  recover_wechat_sender_reply_bubbles(items, in.image_bgr, in.boxes, o, in.img_w, in.ocr_engine);
  items = prune_file_icon_spurious_items(items, in.file_cards, in.origin, in.img_w);
  if (!in.image_bgr.empty()) items = prune_absurd_item_rects(items, in.image_bgr.rows);
  items = inject_missing_image_items(items, in.image_bgr, in.boxes, o, in.img_w);
  items = promote_misclassified_image_messages(items, in.image_bgr, in.boxes, o, in.img_w);
  items = promote_interior_ocr_regions_to_images(items, in.origin, in.img_w, in.image_bgr);
  items = split_stacked_media_items(items, in.image_bgr, in.boxes, o, in.img_w);
  return merge_overlapping_media_items(items);
}

// Steps 14 to 23: senders, de-duplication and the recovered messages.
Items recover_messages_and_senders(Items items, const ChainInputs& in) {
  const IPoint o = whole_origin(in.origin);
  items = assign_nearest_senders(backfill_senders(items, in), in);
  items = prune_dimension_noise_items(dedupe_message_items(items));
  items = recover_missing_message_items_from_ocr(items, in.boxes, o, in.img_w, in.image_bgr);
  items = assign_nearest_senders(backfill_senders(items, in), in);
  items = recover_bottom_tail_messages(items, in.image_bgr, in.boxes, o, in.img_w, in.ocr_engine);
  return assign_nearest_senders(backfill_senders(items, in), in);
}

// Steps 24 to 34: swallowed nicknames, grey bubbles and quote replies.
Items settle_bubbles_and_quotes(Items items, const ChainInputs& in) {
  items = split_items_with_loose_wechat_sender_tokens(split_items_with_embedded_wechat_sender(items));
  items = merge_adjacent_bubble_message_items(items, in.img_w, in.origin, in.image_bgr);
  items = prune_chat_scroll_badge_items(items);
  items = merge_quote_bar_image_text_pairs(items, in.image_bgr, in.origin);
  items = coalesce_quote_bar_bubble_items(items, in.image_bgr, in.origin);
  items = normalize_quote_reply_items(items, in.image_bgr, in.origin, in.boxes);
  items = split_items_with_embedded_wechat_sender(items);
  items = backfill_senders(items, in);
  items = prune_chat_scroll_badge_items(items);
  return drop_left_system_message_duplicates(items);
}

// Steps 35 to 41: sides and columns, items inside media, late recoveries.
Items settle_columns(Items items, const ChainInputs& in) {
  const IPoint o = whole_origin(in.origin);
  items = normalize_layout_sides(items, o, in.img_w);
  items = prune_mid_media_mislabels(items, in.origin, in.img_w);
  items = prune_offcolumn_message_items(items, in.origin, in.img_w);
  items = remove_items_inside_media(items);
  items = recover_stacked_image_items_from_visual(items, in.image_bgr, in.boxes, o, in.img_w);
  items = recover_orphan_short_bubbles(items, in.image_bgr, in.boxes, o, in.img_w, in.ocr_engine);
  return merge_adjacent_bubble_message_items(items, in.img_w, in.origin, in.image_bgr);
}

// Steps 42 to 51: fragments, short replies, senders and the late list.
Items finish(Items items, const ChainInputs& in) {
  const IPoint o = whole_origin(in.origin);
  items = merge_message_continuation_fragments(items);
  items = dedupe_nearby_short_reply_messages(split_contaminated_short_reply_messages(items));
  items = backfill_short_reply_senders(items, in.image_bgr, in.boxes, o, in.img_w, in.ocr_engine);
  items = expand_narrow_left_media_rects(items, in.origin, in.img_w, in.boxes);
  items = assign_nearest_senders(items, in);
  items = apply_left_sender_segmentation(items, in.boxes, in.origin, in.img_w, in.image_bgr);
  items = fix_short_reply_message_names(items);
  items = finalize_message_list_items(items, in.ctx, in.boxes, in.origin, in.img_w, in.ocr_engine);
  return demote_text_line_fake_images(items, in.boxes, in.origin, in.image_bgr, in.ocr_engine);
}

}  // namespace

Items run_message_pass_chain(Items items, const ChainInputs& in, PerfLog* perf_out) {
  sort_items_by_position(items);
  items = merge_wrapped_message_items(items, in.img_w, whole_origin(in.origin));
  items = merge_false_image_text_tails(items, in.boxes, in.origin, in.image_bgr, in.ocr_engine);
  const double started = perf_out ? monotonic_seconds() : 0.0;
  items = clean_up_and_recover_media(std::move(items), in);
  items = recover_messages_and_senders(std::move(items), in);
  items = settle_bubbles_and_quotes(std::move(items), in);
  items = settle_columns(std::move(items), in);
  items = finish(std::move(items), in);
  sort_items_by_position(items);
  if (perf_out) perf_out->emplace_back("postprocess_ms", ms_since(started));
  return items;
}

}  // namespace kx::chatlens
