// The named steps of the message-list pass chain that the clean-up lists do
// not share: each hands the item list to its pass with the further
// arguments that pass takes from the analysis.
#pragma once

#include "chatlens/drivers/pass_steps.hpp"

namespace kx::chatlens::steps {

Items sort_by_position(const Items& xs, CleanupInputs& in);
Items merge_wrapped_message_items(const Items& xs, CleanupInputs& in);
Items merge_false_image_text_tails(const Items& xs, CleanupInputs& in);
// The main clean-up list, as one step.
Items postprocess_message_items(const Items& xs, CleanupInputs& in);
Items ensure_short_bubble_items(const Items& xs, CleanupInputs& in);
Items recover_wechat_sender_reply_bubbles(const Items& xs, CleanupInputs& in);
// With the file cards found before the first stage.
Items prune_file_icon_spurious_items_by_first_cards(const Items& xs, CleanupInputs& in);
// Runs only with an image: the height is the image's own.
Items prune_absurd_item_rects_with_image(const Items& xs, CleanupInputs& in);
Items recover_bottom_tail_messages(const Items& xs, CleanupInputs& in);
Items merge_quote_bar_image_text_pairs(const Items& xs, CleanupInputs& in);
Items coalesce_quote_bar_bubble_items(const Items& xs, CleanupInputs& in);
Items normalize_quote_reply_items(const Items& xs, CleanupInputs& in);
Items recover_stacked_image_items_from_visual(const Items& xs, CleanupInputs& in);
Items recover_orphan_short_bubbles(const Items& xs, CleanupInputs& in);
Items backfill_short_reply_senders(const Items& xs, CleanupInputs& in);
// The last clean-up list, as one step.
Items finalize_message_list_items(const Items& xs, CleanupInputs& in);
// Short replies' rects as their bubbles' fill (pixels/glyph_bubble.hpp).
Items fit_short_replies_to_bubbles(const Items& xs, CleanupInputs& in);
// Short replies of Latin glyphs as their ink tells them (cropocr/short_reply_glyphs.hpp).
Items settle_short_reply_glyph_names(const Items& xs, CleanupInputs& in);

}  // namespace kx::chatlens::steps
