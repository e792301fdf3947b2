/*
 * Gives passes with differing parameters the one shape a step list needs: items in, items out, and
 * everything else taken from CleanupInputs. Two steps return the items untouched and store a value
 * in the context instead, the screenshot height and the valid file cards, so they have to stand
 * earlier in a list than the steps that read those values. The step that recovers missing lines
 * does more than forward: it takes the lines its pass added and turns them into voice items, joins
 * them to the item above, or drops them as repeats.
 */
#include "chatlens/drivers/cleanup_steps.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/external_senders.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/ocr_backfill.hpp"
#include "chatlens/attribution/rect_refine.hpp"
#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/attribution/unread_nickname_rows.hpp"
#include "chatlens/bubbles/short_reply_cleanup.hpp"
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
#include "chatlens/items/rects.hpp"
#include "chatlens/media/durations.hpp"
#include "chatlens/media/file_rows.hpp"
#include "chatlens/media/overlap.hpp"
#include "chatlens/media/tall_media.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/media/voice_merge.hpp"
#include "chatlens/media/voice_bubbles.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/quotes/cut_quotes.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/merge/bubble_merge.hpp"
#include "chatlens/merge/false_tails.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/name_prefix.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/recovery/missing_lines.hpp"
#include "chatlens/recovery/picture_items.hpp"
#include "chatlens/repairs/crop_refine.hpp"
#include "chatlens/repairs/fragments.hpp"
#include "chatlens/repairs/media_rects.hpp"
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
  // The origin's fraction is cut off before subtracting: bottoms of 900 and 1240 with an origin y
  // of 100.9 give 1240 - 100 = 1140.
  return bottom - static_cast<int>(origin.y);
}

std::vector<IRect> valid_file_cards(const AnalysisContext& ctx, const Boxes& boxes, double img_w) {
  const std::vector<IRect> cards =
      ctx.has_image() ? detect_file_card_rects(ctx.image(), img_w) : std::vector<IRect>();
  // The filter runs in both cases; without an image it gets an empty card list and an empty image.
  return filter_valid_file_cards(cards, boxes, ctx.image(), img_w);
}

// Does the text carry a seconds mark, as a voice message's length ('32"')
// does and a one-character reply ("2") does not?
bool carries_seconds_mark(const PseudoItem& it) {
  // Three characters count as the mark: the straight quote, the closing curly quote and the double
  // prime. One of them anywhere in the stripped name is enough, so a hit only nominates the line,
  // and the voice pass run on it afterwards settles its kind.
  const Text name = stripped_name(it);
  return py::contains(name, U"\"") || py::contains(name, U"”") || py::contains(name, U"″");
}

// Does a voice item among `items` hold the rect (a duration line read again,
// or its bubble)?
bool held_by_a_voice_item(const IRect& r, const Items& items) {
  constexpr int kSlack = 4;
  return std::any_of(items.begin(), items.end(),
                     [&r](const PseudoItem& v) { return v.kind == U"voice" && rect_holds(v.rect, r, kSlack); });
}

// A message item the recovery added: not among the items it was given.
bool is_recovered_message(const PseudoItem& it, const Items& given) {
  // Items are compared by value, not by position, so a message the recovery handed back altered,
  // in a way that operator== sees, counts as recovered as well.
  return it.kind == U"message" && std::find(given.begin(), given.end(), it) == given.end();
}

}  // namespace

namespace steps {

// The qualified name picks the pass in kx::chatlens; without it, lookup would start with the step
// of the same name in this namespace.
Items normalize_system_messages(const Items& xs, CleanupInputs& in) {
  return chatlens::normalize_system_messages(xs, in.w, in.io);
}

Items normalize_layout_sides(const Items& xs, CleanupInputs& in) {
  return chatlens::normalize_layout_sides(xs, in.io, in.w, in.image);
}

Items prune_oversized_text_items(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_oversized_text_items(xs, in.image, in.origin);
}

Items dedupe_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::dedupe_message_items(xs, in.image, in.origin);
}

Items merge_adjacent_bubble_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_adjacent_bubble_message_items(xs, in.w, in.origin, in.image);
}

Items prune_mid_media_mislabels(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_mid_media_mislabels(xs, in.origin, in.img_w);
}

// The pass behind this step has another name, prune_offcolumn_items_in_screenshot, so a search for
// the step's name does not lead to it.
Items prune_offcolumn_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_offcolumn_items_in_screenshot(xs, in.origin, in.img_w, in.image);
}

Items reclassify_mislabeled_files(const Items& xs, CleanupInputs& in) {
  return chatlens::reclassify_mislabeled_files(xs, in.boxes, in.io, in.w);
}

// Has to run before prune_absurd_item_rects and prune_phantom_media_items, which take the stored
// height. Without an image the height is measured from the items present at this point, so moving
// the step behind one that drops the lowest item would make it smaller.
Items note_screenshot_height(const Items& xs, CleanupInputs& in) {
  in.ctx.list_img_h = screenshot_height(xs, in.ctx, in.origin);
  return xs;
}

Items prune_absurd_item_rects(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_absurd_item_rects(xs, in.ctx.list_img_h);
}

Items prune_phantom_media_items(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_phantom_media_items(xs, in.ctx.list_img_h);
}

Items prune_noise_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_noise_message_items(xs, in.image, in.origin);
}

Items prune_media_overlay_durations(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_media_overlay_durations(xs, in.img_w, in.origin);
}

Items attach_video_durations_and_reclassify(const Items& xs, CleanupInputs& in) {
  return chatlens::attach_video_durations_and_reclassify(xs, in.img_w, in.origin);
}

// Has to run before the steps that split, create, merge and prune items by file card, and before
// refine_item_rects_from_ocr, because they all take this stored list. The cards are worked out
// from the image, boxes and width and not from the items, so later changes to the item list do not
// make them stale.
Items note_valid_file_cards(const Items& xs, CleanupInputs& in) {
  in.ctx.list_file_cards = valid_file_cards(in.ctx, in.boxes, in.img_w);
  return xs;
}

Items split_multi_file_items(const Items& xs, CleanupInputs& in) {
  return chatlens::split_multi_file_items(xs, in.boxes, in.origin, in.img_w, in.ctx.list_file_cards);
}

Items ensure_file_items_from_cards(const Items& xs, CleanupInputs& in) {
  return chatlens::ensure_file_items_from_cards(xs, in.boxes, in.origin, in.img_w, in.ctx.list_file_cards);
}

Items merge_items_by_file_cards(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_items_by_file_cards(xs, in.boxes, in.origin, in.img_w, in.ctx.list_file_cards);
}

Items prune_file_icon_spurious_items(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_file_icon_spurious_items(xs, in.ctx.list_file_cards, in.origin, in.img_w);
}

Items promote_interior_ocr_regions_to_images(const Items& xs, CleanupInputs& in) {
  return chatlens::promote_interior_ocr_regions_to_images(xs, in.origin, in.img_w, in.image);
}

// Runs refine_item_rects_on_screenshot, which is handed the stored file cards too, so
// note_valid_file_cards belongs before this step.
Items refine_item_rects_from_ocr(const Items& xs, CleanupInputs& in) {
  return chatlens::refine_item_rects_on_screenshot(xs, in.boxes, in.origin, in.img_w, in.ctx.list_file_cards, in.image);
}

// Asking the context for the image-like rects starts the whole-image detection if no earlier step
// did. The argument is evaluated before the pass is entered, so that happens even for an empty
// item list; split_stacked_media_items then reuses the same result.
Items refine_left_media_rects(const Items& xs, CleanupInputs& in) {
  return chatlens::refine_left_media_rects(xs, in.ctx, in.origin, in.img_w, in.ctx.image_like_rects());
}

Items expand_narrow_left_media_rects(const Items& xs, CleanupInputs& in) {
  return chatlens::expand_narrow_left_media_rects(xs, in.origin, in.img_w, in.boxes, in.image);
}

Items split_stacked_media_items(const Items& xs, CleanupInputs& in) {
  return chatlens::split_stacked_media_items(xs, in.image, in.boxes, in.io, in.w, in.ctx.image_like_rects());
}

Items snap_left_media_to_chat_column(const Items& xs, CleanupInputs& in) {
  return chatlens::snap_left_media_to_chat_column(xs, in.io, in.w);
}

Items inject_sender_rows_from_ocr_boxes(const Items& xs, CleanupInputs& in) {
  return chatlens::inject_sender_rows_from_ocr_boxes(xs, in.boxes, in.origin, in.img_w, in.image);
}

Items backfill_sender_from_labels(const Items& xs, CleanupInputs& in) {
  return chatlens::backfill_sender_from_labels(xs, in.boxes, in.origin, in.img_w);
}

Items backfill_sender_from_ocr_boxes(const Items& xs, CleanupInputs& in) {
  return chatlens::backfill_sender_from_ocr_boxes(xs, in.boxes, in.origin, in.img_w);
}

Items promote_pure_sender_rows(const Items& xs, CleanupInputs& in) {
  return chatlens::promote_pure_sender_rows(xs, in.image, in.origin);
}

Items sanitize_sender_fields(const Items& xs, CleanupInputs& in) {
  return chatlens::sanitize_sender_fields(xs, in.image, in.origin);
}

Items assign_nearest_sender_to_left_items(const Items& xs, CleanupInputs& in) {
  return chatlens::assign_nearest_sender_to_left_items(xs, in.boxes, in.origin, in.img_w);
}

Items prune_sender_inline_fragments(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_sender_inline_fragments(xs, in.image, in.origin);
}

// The cards come from known_file_cards: the context's file_cards if there are any, otherwise the
// list note_valid_file_cards stored. In the second case that step must have run before this one
// for the pass to know of any card.
Items inject_missing_image_items(const Items& xs, CleanupInputs& in) {
  return chatlens::inject_missing_image_items(xs, in.image, in.boxes, in.io, in.w, known_file_cards(in));
}

Items promote_misclassified_image_messages(const Items& xs, CleanupInputs& in) {
  return chatlens::promote_misclassified_image_messages(xs, in.image, in.boxes, in.io, in.w);
}

// Passing {} avoids the call to image_like_rects(), so this step does not set off the whole-image
// detection that split_stacked_media_items would.
Items split_stacked_media_items_alone(const Items& xs, CleanupInputs& in) {
  return chatlens::split_stacked_media_items(xs, in.image, in.boxes, in.io, in.w, {});
}

// A recovered line that reads as a voice message's length with its seconds
// mark is that voice message: each new item is named as the voice passes
// name one.
// Recovered duration lines read as voice; a recovered transcript carrying the
// completion mark joins the duration line or duration-only voice item right
// above it, as one voice message.
Items recover_missing_message_items_from_ocr(const Items& xs, CleanupInputs& in) {
  // The result holds the items given and the new ones together. The loop rebuilds the list in the
  // same order and re-examines only the recovered messages; an item that was already there changes
  // only if a transcript below is joined to it.
  const Items found = chatlens::recover_missing_message_items_from_ocr(xs, in.boxes, in.io, in.w, in.image);
  Items out;
  for (const PseudoItem& it : found) {
    const bool recovered = is_recovered_message(it, xs);
    // The candidate for the join is the last item already kept, whether given or recovered. The
    // voice pass gets just these two items, and one item coming back means it merged them: a kept
    // duration line followed by its transcript becomes a single item that replaces the duration
    // line, and the transcript is not added again. With any other count the transcript goes on to
    // the duration test below.
    if (recovered && !out.empty() && k::VOICE_TRANSCRIBE_HINT.found_in(it.name)) {
      // The three arguments select the pass in kx::chatlens; the step of the same name in this
      // namespace takes two.
      Items joined = reclassify_voice_message_items(Items{out.back(), it}, in.image, in.origin);
      if (joined.size() == 1) {
        out.back() = std::move(joined.front());
        continue;
      }
    }
    // The text test comes first, so the search for a voice bubble runs only for a line without a
    // seconds mark. A bare 12 therefore needs a bubble to be treated as a duration, while 12" does
    // not.
    if (recovered && (carries_seconds_mark(it) || voice_bubble_of_duration_line(it, in.image, in.origin))) {
      Items alone = reclassify_voice_message_items(Items{it}, in.image, in.origin);
      // The pass sees the line on its own, so it cannot merge it with a neighbour here. If it
      // returns no item or several, the recovered line is kept as it was read.
      PseudoItem voice = alone.size() == 1 ? std::move(alone.front()) : it;
      // The check is against the items given to the step, not those gathered in out, so it catches
      // a second reading of a voice message known before the recovery. A line the pass left as a
      // message is not dropped here.
      if (voice.kind == U"voice" && held_by_a_voice_item(voice.rect, xs)) continue;  // read again
      out.push_back(std::move(voice));
      continue;
    }
    out.push_back(it);
  }
  return out;
}

Items fit_voice_duration_lines_to_bubbles(const Items& xs, CleanupInputs& in) {
  return chatlens::fit_voice_duration_lines_to_bubbles(xs, in.image, in.origin, in.engine);
}

Items prune_voice_items_cut_by_view_edges(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_voice_items_cut_by_view_edges(xs, in.image, in.origin);
}

Items prune_quote_bubbles_cut_by_view_edges(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_quote_bubbles_cut_by_view_edges(xs, in.image, in.origin);
}

Items prune_file_cards_cut_by_view_edges(const Items& xs, CleanupInputs& in) {
  return chatlens::prune_file_cards_cut_by_view_edges(xs, in.image, in.origin);
}

Items clear_senders_under_unread_nickname_rows(const Items& xs, CleanupInputs& in) {
  return chatlens::clear_senders_under_unread_nickname_rows(xs, in.boxes, in.image, in.origin);
}

Items reclassify_voice_message_items(const Items& xs, CleanupInputs& in) {
  return chatlens::reclassify_voice_message_items(xs, in.image, in.origin);
}

Items merge_voice_duration_fragments(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_voice_duration_fragments(xs, in.image, in.origin);
}

Items merge_consecutive_voice_items(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_consecutive_voice_items(xs, in.image, in.origin);
}

Items merge_orphan_single_char_messages(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_orphan_single_char_messages(xs, in.image, in.origin);
}

// Receives the context and not just the image, which gives the pass access to the crop readings
// cached for this screenshot.
Items reclassify_images_with_embedded_duration(const Items& xs, CleanupInputs& in) {
  return chatlens::reclassify_images_with_embedded_duration(xs, in.boxes, in.origin, in.ctx, in.engine);
}

Items trim_tall_media_bottom_gaps(const Items& xs, CleanupInputs& in) {
  return chatlens::trim_tall_media_bottom_gaps(xs, in.image, in.origin, in.boxes, in.img_w);
}

// This pass gets the image and the engine but not the context, so its arguments offer no way to
// the crop cache.
Items demote_text_line_fake_images(const Items& xs, CleanupInputs& in) {
  return chatlens::demote_text_line_fake_images(xs, in.boxes, in.origin, in.image, in.engine);
}

// The page's rows for the passes they may spare a crop read, or none.
const Boxes& sparing_rows(const CleanupInputs& in) {
  // The function returns a reference, so the empty list has to outlive the call; a local or
  // temporary one would dangle. Both branches are const lvalues of the same type, which means the
  // boxes are not copied either.
  static const Boxes none;
  return in.ctx.rows_spare_reads ? in.boxes : none;
}

// With rows_spare_reads off the pass gets an empty row list and has no page row to use in place of
// a crop read. refine_fragmented_bubble_messages follows the same switch, so turning it changes
// both.
Items refine_text_items_with_crop_ocr(const Items& xs, CleanupInputs& in) {
  return chatlens::refine_text_items_with_crop_ocr(xs, in.ctx, in.origin, in.engine, sparing_rows(in));
}

Items merge_message_continuation_fragments(const Items& xs, CleanupInputs& in) {
  return chatlens::merge_message_continuation_fragments(xs, in.image, in.origin);
}

Items clean_message_item_names(const Items& xs, CleanupInputs& in) {
  return chatlens::clean_message_item_names(xs, in.image, in.origin);
}

Items apply_left_sender_segmentation(const Items& xs, CleanupInputs& in) {
  return chatlens::apply_left_sender_segmentation(xs, in.boxes, in.origin, in.img_w, in.image);
}

Items refine_fragmented_bubble_messages(const Items& xs, CleanupInputs& in) {
  return chatlens::refine_fragmented_bubble_messages(xs, in.ctx, in.origin, in.img_w, in.engine, sparing_rows(in));
}

Items remove_items_inside_media(const Items& xs, CleanupInputs& in) {
  return chatlens::remove_items_inside_media(xs, in.image, in.origin);
}

Items prune_mega_text_message_items_with_rows(const Items& xs, CleanupInputs& in) {
  // An image without rows leaves the list as it came. The finalize table runs this step as
  // _prune_mega_text_message_items, and the trace gets an entry under that name whether or not the
  // pass ran.
  return in.image.rows > 0 ? chatlens::prune_mega_text_message_items(xs, in.ctx, in.origin) : xs;
}

}  // namespace steps
}  // namespace kx::chatlens
