// Sender names: text forms and repairs, colour tests, classifiers, splits of
// swallowed senders, nickname rows, sender assignment and clean-up.
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/senders/assignment.hpp"
#include "chatlens/senders/boundaries.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/prefix_split.hpp"
#include "chatlens/senders/pure_rows.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/senders/segmentation.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/senders/swallowed.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

namespace {

// The sender fields tests: `items` and `sender_rects` may each be None.
bool inline_fragment(const kc::PseudoItem& it, const std::optional<kc::Items>& items,
                     const std::optional<std::vector<IRect>>& sender_rects, const cv::Mat& image_bgr, FPoint origin) {
  // None and an empty list are treated alike. Each conditional mixes a stored value with a
  // temporary, so its result is a new object: a list that is present gets copied, and the copy
  // lasts until the call returns.
  return kc::is_sender_row_inline_fragment(it, items ? *items : kc::Items(),
                                           sender_rects ? *sender_rects : std::vector<IRect>(), image_bgr, origin);
}

}  // namespace

// Registers the sender rules and nothing else. Rows wrapped in loose() and rows bound by bare
// address sit side by side, so check which form a neighbour uses before copying it for a new
// function.
void bind_senders(ImplTable& t) {
  t.def("_sender_plain_core", loose(&kc::sender_plain_core));
  t.def("_is_sender_name_ocr_fragment", loose(&kc::is_sender_name_ocr_fragment));
  // The message rectangle comes first and the sender rectangle second. Both have the same type, so
  // swapping them would still compile and would quietly test the wrong relation.
  t.def("_rows_share_sender_line", [](FRect msg_rect, FRect sender_rect, double slack) {
    return kc::rows_share_sender_line(msg_rect, sender_rect, slack);
  });
  // Keeps the same message-then-sender order, which matters more here because "below" is not
  // symmetric. The third value is a largest gap, not a slack.
  t.def("_message_sits_below_sender_row", [](FRect msg_rect, FRect sender_rect, double max_gap) {
    return kc::message_sits_below_sender_row(msg_rect, sender_rect, max_gap);
  });
  // This gathers rectangles for a whole list and goes through loose(), while the nickname-row test
  // next to it judges a single item and is bound by address.
  t.def("_collect_sender_row_rects", loose(&kc::collect_sender_row_rects));
  t.def("_looks_like_left_nickname_row_item", &kc::looks_like_left_nickname_row_item);
  t.def("_collect_left_sender_boundaries", loose(&kc::collect_left_sender_boundaries));
  t.def("_assign_sender_by_boundaries", loose(&kc::assign_sender_by_boundaries));
  // The two trims are a pair working from opposite ends: one deals with the sender above an item,
  // the other with the next sender below it. Both are bound by address, so their own signatures
  // decide what Python passes.
  t.def("_trim_item_rect_below_sender_abs", &kc::trim_item_rect_below_sender_abs);
  t.def("_trim_item_rect_above_next_sender_abs", &kc::trim_item_rect_above_next_sender_abs);
  t.def("_next_sender_top_inside_item", loose(&kc::next_sender_top_inside_item));
  t.def("_trim_left_items_below_sender_rows", loose(&kc::trim_left_items_below_sender_rows));
  t.def("_apply_left_sender_segmentation", loose(&kc::apply_left_sender_segmentation));
  // Registers the local adapter, because the item list and the sender rectangles may be None and
  // the kc function is given plain lists.
  t.def("_is_sender_row_inline_fragment", &inline_fragment);
  t.def("_prune_sender_inline_fragments", loose(&kc::prune_sender_inline_fragments));
  t.def("_sanitize_sender_fields", loose(&kc::sanitize_sender_fields));
  t.def("_is_valid_sender_parens", loose(&kc::is_valid_sender_parens));
  t.def("_fix_wechat_sender_ocr", loose(&kc::fix_wechat_sender_ocr));
  t.def("_normalize_wechat_at_sender_text", loose(&kc::normalize_wechat_at_sender_text));
  t.def("_normalize_loose_wechat_sender_line", loose(&kc::normalize_loose_wechat_sender_line));
  t.def("_is_loose_wechat_sender_token", loose(&kc::is_loose_wechat_sender_token));
  t.def("_split_loose_wechat_sender_from_name", loose(&kc::split_loose_wechat_sender_from_name));
  t.def("_split_name_on_loose_sender_token", loose(&kc::split_name_on_loose_sender_token));
  t.def("_is_valid_sender_boundary_name", loose(&kc::is_valid_sender_boundary_name));
  t.def("_sender_boundary_rank", loose(&kc::sender_boundary_rank));
  t.def("_normalize_enterprise_at_sender_text", loose(&kc::normalize_enterprise_at_sender_text));
  // The three pixel tests and the two ratios are bound by address with no wrapper between, so
  // their arguments are converted exactly as the kc signatures declare them.
  t.def("_is_nonwhite_text_pixel", &kc::is_nonwhite_text_pixel);
  t.def("_is_enterprise_at_orange_pixel", &kc::is_enterprise_at_orange_pixel);
  t.def("_is_bubble_body_gray_pixel", &kc::is_bubble_body_gray_pixel);
  t.def("_enterprise_at_color_ratio", &kc::enterprise_at_color_ratio);
  t.def("_bubble_body_gray_ratio", &kc::bubble_body_gray_ratio);
  t.def("_at_suffix_local_rect", loose(&kc::at_suffix_local_rect));
  t.def("_line_has_enterprise_at_color", loose(&kc::line_has_enterprise_at_color));
  t.def("_line_looks_like_bubble_body_text", loose(&kc::line_looks_like_bubble_body_text));
  t.def("_item_has_enterprise_at_color", &kc::item_has_enterprise_at_color);
  // From here the text classifiers and the splits that build on them go through loose(), apart
  // from the few rows that show a bare address.
  t.def("_is_body_at_mention", loose(&kc::is_body_at_mention));
  t.def("_is_enterprise_at_sender_name", loose(&kc::is_enterprise_at_sender_name));
  t.def("_is_wechat_at_sender_name", loose(&kc::is_wechat_at_sender_name));
  t.def("_split_wechat_at_prefix", loose(&kc::split_wechat_at_prefix));
  t.def("_is_wechat_at_sender_ocr_line", loose(&kc::is_wechat_at_sender_ocr_line));
  t.def("_name_has_embedded_wechat_sender_middle", loose(&kc::name_has_embedded_wechat_sender_middle));
  t.def("_split_name_on_embedded_wechat_sender", loose(&kc::split_name_on_embedded_wechat_sender));
  t.def("_dedupe_doubled_message_prefix", loose(&kc::dedupe_doubled_message_prefix));
  t.def("_split_items_with_embedded_wechat_sender", loose(&kc::split_items_with_embedded_wechat_sender));
  t.def("_split_items_with_loose_wechat_sender_tokens", loose(&kc::split_items_with_loose_wechat_sender_tokens));
  t.def("_sender_label_text", &kc::sender_label_text);
  // The cast selects the overload that takes a name and an item and returns bool. Without it, the
  // overloaded name could not be passed to loose(), and picking another overload would change the
  // arguments Python has to supply.
  t.def("_is_plausible_sender_for_item",
        loose(static_cast<bool (*)(py::TextView, const kc::PseudoItem&)>(&kc::is_plausible_sender_for_item)));
  // Bound by address, although the splits registered around it are wrapped, so its arguments get
  // no handling from loose().
  t.def("_try_split_embedded_sender", &kc::try_split_embedded_sender);
  t.def("_reject_as_sender_label", loose(&kc::reject_as_sender_label));
  t.def("_looks_like_sender_label", loose(&kc::looks_like_sender_label));
  t.def("_is_left_sender_row_cluster", loose(&kc::is_left_sender_row_cluster));
  t.def("_split_name_sender", loose(&kc::split_name_sender));
}

// Nickname-line, quote-line and pure-sender-row tests of other concerns that
// the sender rules rest on.
void bind_sender_support(ImplTable& t) {
  // bind_senders does not call this function, so setup has to call both for the full set of sender
  // names to exist. The three item tests here are bound by address and the remaining rows go
  // through loose().
  t.def("_is_sender_only_item", &kc::is_sender_only_item);
  t.def("_is_sender_label_item", &kc::is_sender_label_item);
  t.def("_is_sender_label_row", &kc::is_sender_label_row);
  // The line helpers cover the stages of reading a sender line: grouping boxes by height, taking
  // the bounds of a line, joining its text and judging the result. They are registered one by one,
  // so Python can run any stage alone.
  t.def("_cluster_ocr_lines_by_y", loose(&kc::cluster_ocr_lines_by_y));
  t.def("_sender_line_bbox", loose(&kc::sender_line_bbox));
  t.def("_join_sender_line_boxes", loose(&kc::join_sender_line_boxes));
  t.def("_line_looks_like_sender", loose(&kc::line_looks_like_sender));
  t.def("_find_sender_ocr_in_media_top_strip", loose(&kc::find_sender_ocr_in_media_top_strip));
  // This is the one row here that works as a pass over items; the rows above it test or measure.
  t.def("_promote_pure_sender_rows", loose(&kc::promote_pure_sender_rows));
}

}  // namespace kx::bind::chatlens
