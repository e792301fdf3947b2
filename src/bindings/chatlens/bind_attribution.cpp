// Sender attribution: nickname rows and lines, the sender searches and
// passes, media blocks against OCR text, OCR-hit rect refinement,
// de-duplication, and external contacts' nickname rows.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/item_passes.hpp"
#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/external_senders.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/attribution/nearest_sender.hpp"
#include "chatlens/attribution/ocr_backfill.hpp"
#include "chatlens/intake/ocr_hits.hpp"
#include "chatlens/attribution/rect_refine.hpp"
#include "chatlens/attribution/sender_gaps.hpp"
#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/attribution/sender_ocr_lines.hpp"
#include "chatlens/attribution/sender_search.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

namespace {

using kc::Boxes;
using kc::Items;
using kc::PseudoItem;

// The one-call forms of the searches (the scan forms share their names).
using GapHasSenderFn = bool (*)(const Items&, const Boxes&, int, int, FPoint, int);
using BurstHeadFn = int (*)(const Items&, int, const Boxes&, FPoint, int);
using RowAboveFn = kc::Text (*)(const Items&, int, int);
using ItemsSearchFn = kc::Text (*)(const Items&, int, const Boxes&, FPoint, int);
using BoxesItemFn = kc::Text (*)(const Boxes&, const PseudoItem&, FPoint, int);
using ItemBoxesFn = kc::Text (*)(const PseudoItem&, const Boxes&, FPoint, int);

// `it` itself when the trim leaves it as it is.
pyb::object trim_media_rect_below_sender(pyb::object it, FPoint origin, double sender_bottom_local) {
  // The cast makes a C++ copy, so the trim works on that copy and the caller's object keeps its
  // rect. A result that differs goes back as a new Python object.
  const PseudoItem item = it.cast<PseudoItem>();
  const PseudoItem trimmed = kc::trim_media_rect_below_sender(item, origin, sender_bottom_local);
  // The comparison is by value. Returning `it` for an equal result lets a caller test identity to
  // see whether a trim took place, and keeps the object's place in lists that already hold it.
  return trimmed == item ? it : pyb::cast(trimmed);
}

// Survivors absorb their duplicates in place: the caller's objects take the
// merged name and rect, and a new extras dict with the absorbed entries.
pyb::list dedupe_message_items(pyb::object items) {
  // `given.items` and `given.objects` run in parallel: a position found in the C++ copies picks
  // the Python object at the same index.
  const GivenItems given = load_given_items(items);
  pyb::list out;
  // The plan holds positions and merged values only; the Python objects are changed in this loop.
  // If survivor 0 absorbs item 2 and survivor 1 absorbs nothing, the list returned is objects 0
  // and 1, with 0 updated and 1 as it came.
  for (const auto& survivor : kc::dedupe_plan(given.items)) {
    pyb::object obj = given.objects[survivor.position];
    if (!survivor.absorbed.empty()) {
      pyb::dict extras;  // a new dict: the survivor's own is left as it was
      extras.attr("update")(obj.attr("extras"));
      // Later updates win on equal keys, so an absorbed item overrides the survivor, and a later
      // absorbed item overrides an earlier one. A survivor with a=1 that absorbs a=2, b=3 ends
      // with a=2, b=3. The extras are read from the Python objects, so their values are carried
      // over as they are.
      for (std::size_t pos : survivor.absorbed) extras.attr("update")(given.objects[pos].attr("extras"));
      // The new extras are complete before the first assignment, so an error while gathering them
      // leaves this survivor unchanged. Survivors handled earlier in the loop keep their changes.
      obj.attr("name") = pyb::cast(survivor.merged.name);
      obj.attr("rect") = pyb::cast(survivor.merged.rect);
      obj.attr("extras") = extras;
    }
    out.append(obj);
  }
  return out;
}

}  // namespace

void bind_attribution(ImplTable& t) {
  t.def("_sender_attach_gap", &kc::sender_attach_gap);
  // The casts on the searches select one overload each; the bare address of an overloaded function
  // would be ambiguous to `loose`.
  t.def("_gap_between_items_has_sender", loose(static_cast<GapHasSenderFn>(&kc::gap_between_items_has_sender)));
  t.def("_burst_head_index", loose(static_cast<BurstHeadFn>(&kc::burst_head_index)));
  t.def("_sender_row_directly_above_item", loose(static_cast<RowAboveFn>(&kc::sender_row_directly_above_item)));
  t.def("_find_sender_in_message_gap", loose(static_cast<ItemsSearchFn>(&kc::find_sender_in_message_gap)));
  t.def("_find_sender_ocr_in_inter_message_gap", loose(&kc::find_sender_ocr_in_inter_message_gap));
  t.def("_nearest_sender_above_in_items", loose(static_cast<ItemsSearchFn>(&kc::nearest_sender_above_in_items)));
  t.def("_find_sender_ocr_above_item", loose(static_cast<BoxesItemFn>(&kc::find_sender_ocr_above_item)));
  t.def("_sender_line_above_bubble_gap", loose(&kc::sender_line_above_bubble_gap));
  t.def("_find_sender_in_item_top_strip", loose(static_cast<ItemBoxesFn>(&kc::find_sender_in_item_top_strip)));
  t.def("_trim_media_rect_below_sender", &trim_media_rect_below_sender);
  t.def("_trim_media_rect_before_text_ocr", loose(&kc::trim_media_rect_before_text_ocr));
  t.def("_ocr_boxes_to_mark_used_in_media", loose(&kc::ocr_boxes_to_mark_used_in_media));
  t.def("_should_skip_ocr_inside_media", loose(&kc::should_skip_ocr_inside_media));
  // Functions whose C++ name ends in `_pass` are registered through `item_pass`, the others
  // directly or through `loose`. A new list pass should follow the same split.
  t.def("_backfill_sender_from_ocr_boxes", item_pass(&kc::backfill_sender_from_ocr_pass));
  t.def("_file_dedupe_key", loose(&kc::file_dedupe_key));
  t.def("_ocr_hits_for_text", loose(&kc::ocr_hits_for_text));
  t.def("_filter_ocr_hits_near_item", loose(&kc::filter_ocr_hits_near_item));
  t.def("_bbox_from_ocr_hits", loose(&kc::bbox_from_ocr_hits));
  t.def("_refine_item_rects_from_ocr", item_pass(&kc::refine_item_rects_pass));
  t.def("_rect_fraction_inside_host", &kc::rect_fraction_inside_host);
  t.def("_remove_items_inside_media", item_pass(&kc::remove_items_inside_media_pass));
  t.def("_dedupe_message_items", &dedupe_message_items);
  // The return type is spelled out because the two branches yield different Python types, int and
  // float, which a lambda could not deduce.
  t.def("_bbox_area", [](pyb::handle rect) -> pyb::object {
    // whole-pixel rects give a whole area; rects of real numbers a real one
    if (const auto whole = whole_rect(rect)) return pyb::int_(kc::bbox_area(*whole));
    const FRect r = real_rect(rect, "rect");
    // Each side is clamped before the product. A rect with both sides reversed, such as (5.5, 5.5,
    // 0, 0), thus gives 0.0 and not the positive 30.25 that two negative sides would multiply to;
    // (0, 0, 10.5, 4) gives 42.0.
    return pyb::float_(std::max(0.0, r.x2 - r.x1) * std::max(0.0, r.y2 - r.y1));
  });
  t.def("_attach_sender_labels", item_pass(&kc::attach_sender_labels_pass));
  t.def("_inject_sender_rows_from_ocr_boxes", item_pass(&kc::inject_sender_rows_pass));
  t.def("_backfill_sender_from_labels", item_pass(&kc::backfill_sender_from_labels_pass));
  t.def("_assign_nearest_sender_to_left_items", item_pass(&kc::assign_nearest_sender_pass));
  t.def("_normalize_wechat_at_sender_rows", item_pass(&kc::normalize_wechat_at_sender_rows_pass));
  t.def("_normalize_external_sender_items", item_pass(&kc::normalize_external_sender_pass));
}

}  // namespace kx::bind::chatlens
