/*
 * Sends a raw list of message items through one fixed table of passes, each working on the list
 * that the row above it returned. The order matters: the rows `img_h` and `file_cards` note
 * working values ahead of the passes below them, and several passes come back later because rows
 * in between add, split or move items. Sender passes, for instance, run again after the picture
 * rows and once more after the recovery of missed messages. Both entry points end in the same run
 * and differ in who owns the analysis context that the passes share.
 */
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
#include "chatlens/drivers/cleanup_steps.hpp"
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

// The main clean-up order.
constexpr CleanupStep kPostprocessSteps[] = {
    {"_fit_voice_duration_lines_to_bubbles", steps::fit_voice_duration_lines_to_bubbles},
    {"_normalize_file_message_names", items_only<normalize_file_message_names>},
    {"_normalize_system_messages", steps::normalize_system_messages},
    {"_drop_left_system_message_duplicates", items_only<drop_left_system_message_duplicates>},
    {"_normalize_layout_sides", steps::normalize_layout_sides},
    {"_split_items_with_embedded_wechat_sender", items_only<split_items_with_embedded_wechat_sender>},
    {"_split_items_with_loose_wechat_sender_tokens", items_only<split_items_with_loose_wechat_sender_tokens>},
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_prune_mid_media_mislabels", steps::prune_mid_media_mislabels},
    {"_prune_offcolumn_message_items", steps::prune_offcolumn_message_items},
    {"_reclassify_mislabeled_files", steps::reclassify_mislabeled_files},
    {"_prune_oversized_text_items", steps::prune_oversized_text_items},
    {"img_h", steps::note_screenshot_height},
    {"_prune_absurd_item_rects", steps::prune_absurd_item_rects},
    {"_prune_phantom_media_items", steps::prune_phantom_media_items},
    {"_prune_noise_message_items", steps::prune_noise_message_items},
    {"_prune_media_overlay_durations", steps::prune_media_overlay_durations},
    {"_attach_video_durations_and_reclassify", steps::attach_video_durations_and_reclassify},
    {"_merge_orphan_single_char_messages", steps::merge_orphan_single_char_messages},
    {"_clean_message_item_names", steps::clean_message_item_names},
    {"_reclassify_voice_message_items", steps::reclassify_voice_message_items},
    {"_remove_items_inside_media", steps::remove_items_inside_media},
    {"file_cards", steps::note_valid_file_cards},
    {"_split_multi_file_items", steps::split_multi_file_items},
    {"_ensure_file_items_from_cards", steps::ensure_file_items_from_cards},
    {"_merge_items_by_file_cards", steps::merge_items_by_file_cards},
    {"_prune_file_icon_spurious_items", steps::prune_file_icon_spurious_items},
    {"_normalize_file_message_names", items_only<normalize_file_message_names>},
    {"_dedupe_message_items", steps::dedupe_message_items},
    {"_promote_interior_ocr_regions_to_images", steps::promote_interior_ocr_regions_to_images},
    {"_merge_overlapping_media_items", items_only<merge_overlapping_media_items>},
    {"_refine_item_rects_from_ocr", steps::refine_item_rects_from_ocr},
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_refine_left_media_rects", steps::refine_left_media_rects},
    {"_expand_narrow_left_media_rects", steps::expand_narrow_left_media_rects},
    {"_split_stacked_media_items", steps::split_stacked_media_items},
    {"_snap_left_media_to_chat_column", steps::snap_left_media_to_chat_column},
    {"_normalize_external_sender_items", items_only<normalize_external_sender_items>},
    {"_inject_sender_rows_from_ocr_boxes", steps::inject_sender_rows_from_ocr_boxes},
    {"_attach_sender_labels", items_only<attach_sender_labels>},
    {"_backfill_sender_from_labels", steps::backfill_sender_from_labels},
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_promote_pure_sender_rows", steps::promote_pure_sender_rows},
    {"_demote_short_reply_sender_rows", items_only<demote_short_reply_sender_rows>},
    {"_sanitize_sender_fields", steps::sanitize_sender_fields},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_prune_sender_inline_fragments", steps::prune_sender_inline_fragments},
    {"_normalize_file_message_names", items_only<normalize_file_message_names>},
    {"_prune_noise_message_items", steps::prune_noise_message_items},
    {"_prune_media_overlay_durations", steps::prune_media_overlay_durations},
    {"_prune_phantom_media_items", steps::prune_phantom_media_items},
    {"_dedupe_message_items", steps::dedupe_message_items},
    {"_prune_file_icon_spurious_items", steps::prune_file_icon_spurious_items},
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
    {"_backfill_sender_from_ocr_boxes", steps::backfill_sender_from_ocr_boxes},
    {"_assign_nearest_sender_to_left_items", steps::assign_nearest_sender_to_left_items},
    {"_merge_adjacent_bubble_message_items", steps::merge_adjacent_bubble_message_items},
    {"_normalize_layout_sides", steps::normalize_layout_sides},
    {"_prune_mid_media_mislabels", steps::prune_mid_media_mislabels},
    {"_prune_offcolumn_message_items", steps::prune_offcolumn_message_items},
    {"_remove_items_inside_media", steps::remove_items_inside_media},
};

}  // namespace

// Serves a call made outside an analysis. With the default arguments the passes get no OCR lines,
// a zero origin and an empty screenshot, so they have little more than the items' own rects, names
// and sides to go by. `img_w` is passed separately and is not read from the image; the two must
// describe the same capture, since the card detector finds no cards in an image narrower than the
// width it is given.
Items postprocess_message_items(const Items& items, double img_w, const Boxes& boxes, FPoint origin,
                                const cv::Mat& image_bgr) {
  // The context lives for this one call. The inputs built from it hold it by reference, so it has
  // to outlast the run, and whatever the passes note in it is gone on return: two calls on the
  // same screenshot share nothing through it.
  AnalysisContext ctx(image_bgr);
  // This resolves to the overload below and does not recurse: the second argument is an
  // `AnalysisContext`, not a width. That parameter is a non-const reference, so the context must
  // be a named variable and cannot be built inside the call.
  return postprocess_message_items(items, ctx, img_w, boxes, origin);
}

// The context may already hold results of the running analysis, and they count: file cards found
// before the message list's first stage are used in place of the ones this table notes. The same
// items can therefore come out differently here than with a fresh context.
Items postprocess_message_items(const Items& items, AnalysisContext& ctx, double img_w, const Boxes& boxes,
                                FPoint origin) {
  // Inside an analysis the caller's crop engine reads here too; called on
  // its own, the context holds none and the module's engine reads.
  CleanupInputs in = cleanup_inputs(ctx, boxes, origin, img_w, ctx.engine);
  // The runner takes its list by value, so the caller's `items` stay unchanged; if a pass throws,
  // the rows after it do not run and no partial list comes back. Trace entries read like
  // `_postprocess_message_items/_dedupe_message_items`. That one appears three times, and the two
  // `_split_stacked_media_items` rows even call different functions, so tell repeats apart by
  // their place in the sequence. A row that uses the valid cards belongs below `file_cards`:
  // without cards, the passes that add and merge file items hand the list back as it came.
  return run_cleanup_steps(items, kPostprocessSteps, in, "_postprocess_message_items");
}

}  // namespace kx::chatlens
