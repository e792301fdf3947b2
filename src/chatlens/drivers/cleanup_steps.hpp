// The named steps of the clean-up lists, which the message-list pass chain
// shares: each hands the item list to its pass with the further arguments
// that pass takes from the inputs.
#pragma once

#include "chatlens/drivers/pass_steps.hpp"

namespace kx::chatlens::steps {

Items normalize_system_messages(const Items& xs, CleanupInputs& in);
Items normalize_layout_sides(const Items& xs, CleanupInputs& in);
Items prune_oversized_text_items(const Items& xs, CleanupInputs& in);
Items dedupe_message_items(const Items& xs, CleanupInputs& in);
Items merge_adjacent_bubble_message_items(const Items& xs, CleanupInputs& in);
Items prune_mid_media_mislabels(const Items& xs, CleanupInputs& in);
Items prune_offcolumn_message_items(const Items& xs, CleanupInputs& in);
Items reclassify_mislabeled_files(const Items& xs, CleanupInputs& in);
// The working value "img_h": the screenshot height the pruning passes share.
Items note_screenshot_height(const Items& xs, CleanupInputs& in);
Items prune_absurd_item_rects(const Items& xs, CleanupInputs& in);
Items prune_phantom_media_items(const Items& xs, CleanupInputs& in);
Items prune_noise_message_items(const Items& xs, CleanupInputs& in);
Items prune_media_overlay_durations(const Items& xs, CleanupInputs& in);
Items attach_video_durations_and_reclassify(const Items& xs, CleanupInputs& in);
// The working value "file_cards": the file cards the card passes share.
Items note_valid_file_cards(const Items& xs, CleanupInputs& in);
Items split_multi_file_items(const Items& xs, CleanupInputs& in);
Items ensure_file_items_from_cards(const Items& xs, CleanupInputs& in);
Items merge_items_by_file_cards(const Items& xs, CleanupInputs& in);
Items prune_file_icon_spurious_items(const Items& xs, CleanupInputs& in);
Items promote_interior_ocr_regions_to_images(const Items& xs, CleanupInputs& in);
Items refine_item_rects_from_ocr(const Items& xs, CleanupInputs& in);
Items refine_left_media_rects(const Items& xs, CleanupInputs& in);
Items expand_narrow_left_media_rects(const Items& xs, CleanupInputs& in);
// The stacked-media split guided by the image-like rects.
Items split_stacked_media_items(const Items& xs, CleanupInputs& in);
Items snap_left_media_to_chat_column(const Items& xs, CleanupInputs& in);
Items inject_sender_rows_from_ocr_boxes(const Items& xs, CleanupInputs& in);
Items backfill_sender_from_labels(const Items& xs, CleanupInputs& in);
Items backfill_sender_from_ocr_boxes(const Items& xs, CleanupInputs& in);
Items promote_pure_sender_rows(const Items& xs, CleanupInputs& in);
Items sanitize_sender_fields(const Items& xs, CleanupInputs& in);
Items assign_nearest_sender_to_left_items(const Items& xs, CleanupInputs& in);
Items prune_sender_inline_fragments(const Items& xs, CleanupInputs& in);
Items inject_missing_image_items(const Items& xs, CleanupInputs& in);
Items promote_misclassified_image_messages(const Items& xs, CleanupInputs& in);
// The stacked-media split before the image-like rects are asked for.
Items split_stacked_media_items_alone(const Items& xs, CleanupInputs& in);
Items recover_missing_message_items_from_ocr(const Items& xs, CleanupInputs& in);
Items reclassify_images_with_embedded_duration(const Items& xs, CleanupInputs& in);
// Duration lines beside a sound-wave icon take their bubble's rect.
Items fit_voice_duration_lines_to_bubbles(const Items& xs, CleanupInputs& in);
// With the screenshot, the sound wave tells a bare duration from a reply of one number.
Items reclassify_voice_message_items(const Items& xs, CleanupInputs& in);
Items prune_voice_items_cut_by_view_edges(const Items& xs, CleanupInputs& in);
Items prune_quote_bubbles_cut_by_view_edges(const Items& xs, CleanupInputs& in);
Items prune_file_cards_cut_by_view_edges(const Items& xs, CleanupInputs& in);
Items clear_senders_under_unread_nickname_rows(const Items& xs, CleanupInputs& in);
// With the screenshot, a duration beside its sound wave is a whole voice
// bubble: no text bubble or lone character below it joins it.
Items merge_voice_duration_fragments(const Items& xs, CleanupInputs& in);
Items merge_consecutive_voice_items(const Items& xs, CleanupInputs& in);
Items merge_orphan_single_char_messages(const Items& xs, CleanupInputs& in);
Items trim_tall_media_bottom_gaps(const Items& xs, CleanupInputs& in);
Items demote_text_line_fake_images(const Items& xs, CleanupInputs& in);
Items refine_text_items_with_crop_ocr(const Items& xs, CleanupInputs& in);
Items merge_message_continuation_fragments(const Items& xs, CleanupInputs& in);
Items clean_message_item_names(const Items& xs, CleanupInputs& in);
Items apply_left_sender_segmentation(const Items& xs, CleanupInputs& in);
Items refine_fragmented_bubble_messages(const Items& xs, CleanupInputs& in);
// With the screenshot, media over a bubble's text lines goes first.
Items remove_items_inside_media(const Items& xs, CleanupInputs& in);
// Runs only with an image that has rows.
Items prune_mega_text_message_items_with_rows(const Items& xs, CleanupInputs& in);

}  // namespace kx::chatlens::steps
