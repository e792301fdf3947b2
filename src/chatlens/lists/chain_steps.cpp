/*
 * Fits passes of differing signatures to one shape, an item list and CleanupInputs in and a new
 * list out, so that a chain can run them in turn. Each step picks from the inputs what its pass
 * takes, and the list it was given stays unchanged. Calls are qualified with chatlens where a step
 * bears the name of its pass, so that they name the pass and not the step.
 */
#include "chatlens/lists/chain_steps.hpp"

#include "chatlens/bubbles/final_sweep.hpp"
#include "chatlens/bubbles/orphan_bubbles.hpp"
#include "chatlens/bubbles/sender_reply.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/cropocr/short_reply_glyphs.hpp"
#include "chatlens/drivers/finalize.hpp"
#include "chatlens/drivers/postprocess.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/geometry/pruning.hpp"
#include "chatlens/geometry/wrapped_lines.hpp"
#include "chatlens/items/item_slots.hpp"
#include "chatlens/merge/false_tails.hpp"
#include "chatlens/pixels/glyph_bubble.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/recovery/bottom_tail.hpp"
#include "chatlens/recovery/sender_backfill.hpp"
#include "chatlens/recovery/stacked_pictures.hpp"

namespace kx::chatlens::steps {

// The sort works in place, so it runs on a copy; the inputs are unnamed because they serve only
// the shared signature.
Items sort_by_position(const Items& xs, CleanupInputs&) {
  Items sorted = xs;
  sort_items_by_position(sorted);
  return sorted;
}

Items merge_wrapped_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_wrapped_message_items(xs, in.w, in.io, in.image);
}

Items merge_false_image_text_tails(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_false_image_text_tails(xs, in.boxes, in.origin, in.image, in.engine);
}

Items postprocess_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::postprocess_message_items(xs, in.ctx, in.img_w, in.boxes, in.origin);
}

// The pass edits its list in place and its result is not used here, so the copy it worked on is
// what goes back.
Items ensure_short_bubble_items(const Items& xs, CleanupInputs& in) {
  Items out = xs;
  chatlens::ensure_short_bubble_items(out, in.image, in.boxes, in.io, in.w, in.engine, in.ctx.file_cards);
  return out;
}

Items recover_wechat_sender_reply_bubbles(const Items& xs, CleanupInputs& in) {
  Items out = xs;
  chatlens::recover_wechat_sender_reply_bubbles(out, in.image, in.boxes, in.io, in.w, in.engine);
  return out;
}

Items prune_file_icon_spurious_items_by_first_cards(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_file_icon_spurious_items(xs, in.ctx.file_cards, in.origin, in.img_w);
}

// Without an image the list comes back as it was, since an empty cv::Mat has 0 rows and gives no
// height to judge rects by.
Items prune_absurd_item_rects_with_image(const Items& xs, CleanupInputs& in) {
  return in.ctx.has_image() ? chatlens::prune_absurd_item_rects(xs, in.image.rows) : xs;
}

// The one step here that hands on ctx.rows_spare_reads.
Items recover_bottom_tail_messages(const Items& xs, CleanupInputs& in) {
  return chatlens::recover_bottom_tail_messages(xs, in.image, in.boxes, in.io, in.w, in.engine,
                                               in.ctx.rows_spare_reads);
}

Items merge_quote_bar_image_text_pairs(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_quote_bar_image_text_pairs(xs, in.image, in.origin);
}

Items coalesce_quote_bar_bubble_items(const Items& xs, CleanupInputs& in) {
  return chatlens::coalesce_quote_bar_bubble_items(xs, in.image, in.origin);
}

Items normalize_quote_reply_items(const Items& xs, CleanupInputs& in) {
  return chatlens::normalize_quote_reply_items(xs, in.image, in.origin, in.boxes);
}

// The cards come through known_file_cards(in), not straight from ctx.file_cards as in the steps
// above, so the two are not to be swapped unchecked.
Items recover_stacked_image_items_from_visual(const Items& xs, CleanupInputs& in) {
  return chatlens::recover_stacked_image_items_from_visual(xs, in.image, in.boxes, in.io, in.w, known_file_cards(in));
}

// Takes the same inputs as recover_wechat_sender_reply_bubbles, but this pass returns its list, so
// no copy is made first.
Items recover_orphan_short_bubbles(const Items& xs, CleanupInputs& in) {
  return chatlens::recover_orphan_short_bubbles(xs, in.image, in.boxes, in.io, in.w, in.engine);
}

Items backfill_short_reply_senders(const Items& xs, CleanupInputs& in) {
  return chatlens::backfill_short_reply_senders(xs, in.image, in.boxes, in.io, in.w, in.engine);
}

// Unlike the main clean-up step, this one also hands over the engine, and img_w follows boxes and
// origin instead of preceding them.
Items finalize_message_list_items(const Items& xs, CleanupInputs& in) {
  return chatlens::finalize_message_list_items(xs, in.ctx, in.boxes, in.origin, in.img_w, in.engine);
}

// The pass has another name than the step, so the unqualified call finds it in the enclosing
// namespace.
Items fit_short_replies_to_bubbles(const Items& xs, CleanupInputs& in) {
  return with_short_bubble_rects(xs, in.image, in.origin, in.boxes);
}

Items settle_short_reply_glyph_names(const Items& xs, CleanupInputs& in) {
  return chatlens::settle_short_reply_glyph_names(xs, in.image, in.origin);
}

}  // namespace kx::chatlens::steps
