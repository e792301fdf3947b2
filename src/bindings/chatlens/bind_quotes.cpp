// Quote replies: the quote-bar detector and its item and group tests, the
// quote-reply Name, and the quote passes over item lists.
#include <pybind11/numpy.h>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/quotes/bar_detector.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/quotes/quote_group.hpp"
#include "chatlens/quotes/quote_name.hpp"
#include "chatlens/quotes/quote_passes.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/quotes/reply_with_bar.hpp"
#include "chatlens/senders/sender_tokens.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

namespace {

// Rect values are truncated toward zero, as the pixel rules take them.
IRect rect_arg(FRect r) { return kc::truncated_rect(r); }

// Builds a new one-dimensional array of three doubles on every call, so Python may change the
// result without touching any C++ state. Values keep the index order of BgrValues.
pyb::array_t<double> background_array(const cv::Mat& patch) {
  const kc::BgrValues bg = kc::sample_bubble_background(patch);
  pyb::array_t<double> out(3);
  // The index is signed because pybind11 sizes are signed, and it is cast for the C++ container,
  // which takes an unsigned one.
  for (pyb::ssize_t i = 0; i < 3; ++i) out.mutable_at(i) = bg[static_cast<std::size_t>(i)];
  return out;
}

// Coordinates lose their fraction before detection: (10.9, 20.2, 99.9, 40.7) is examined as (10,
// 20, 99, 40). When no bar is found the empty optional becomes None in Python.
std::optional<kc::QuoteBarInfo> detect(const cv::Mat& bgr, FRect rect) {
  return kc::detect_quote_vertical_bar(bgr, rect_arg(rect));
}

// Only the rectangle is converted. A missing img_h stays an empty optional instead of being
// replaced by a number, so the kc function can tell an unknown height from a height of zero.
IRect probe_rect(FRect local, int expand_down, std::optional<int> img_h) {
  return kc::quote_bar_probe_rect(rect_arg(local), expand_down, img_h);
}

// Nothing is truncated at this level; the item and the origin go on as they are, and turning them
// into a pixel rectangle is left to the kc function.
std::optional<kc::QuoteBarInfo> item_bar(const kc::PseudoItem& it, const cv::Mat& bgr, FPoint origin) {
  return kc::item_has_quote_vertical_bar(it, bgr, origin);
}

// None counts as an empty group. value_or copies the list when one is present, and that temporary
// lives until the call returns.
std::optional<kc::QuoteBarInfo> group_bar(const std::optional<kc::Items>& items, const cv::Mat& bgr, FPoint origin) {
  return kc::group_has_quote_vertical_bar(items.value_or(kc::Items()), bgr, origin);
}

// The bar is a plain reference and not an optional, so a caller must first have a detected bar in
// hand; the None that detection can return has no meaning here.
bool zone_has_picture(const cv::Mat& bgr, FRect rect, const kc::QuoteBarInfo& bar) {
  return kc::quote_zone_has_image_content(bgr, rect_arg(rect), bar);
}

// A missing name is read as empty text, but a missing rectangle stays missing, so the kc function
// can still tell "no rectangle" from a rectangle of zeros.
bool name_has_quote_block(const std::optional<py::Text>& name, const cv::Mat& bgr, std::optional<FRect> local_rect) {
  std::optional<IRect> local;
  // The check has to come first, since dereferencing an empty optional is undefined behaviour.
  if (local_rect) local = rect_arg(*local_rect);
  return kc::message_name_has_quote_block(name.value_or(py::Text()), bgr, local);
}

// Name and boxes may be None and become empty values, while the bar is required. The formatting
// therefore runs with less text to work from but never without a bar.
py::Text reply_with_bar(const kc::PseudoItem& it, const std::optional<py::Text>& name, const cv::Mat& bgr,
                        FPoint origin, const std::optional<kc::Boxes>& boxes, const kc::QuoteBarInfo& bar) {
  return kc::format_quote_reply_with_bar(it, name.value_or(py::Text()), bgr, origin, boxes.value_or(kc::Boxes()), bar);
}

}  // namespace

// Rows that name a local function go through the adapters above, which truncate rectangles or fill
// in absent arguments. Rows that name a kc function directly get neither, so swapping an adapter
// for the kc function of similar name changes what Python may pass.
void bind_quotes(ImplTable& t) {
  // Bound without rect_arg, so the parameter type of the kc function itself decides how a
  // rectangle is converted.
  t.def("_rect_has_bubble_body_background", &kc::rect_has_bubble_body_background);
  t.def("_item_local_rect", &kc::item_local_rect);
  t.def("_is_quote_vertical_bar_pixel", &kc::is_quote_vertical_bar_pixel);
  t.def("_sample_bubble_background", &background_array);
  t.def("_quote_bar_probe_rect", &probe_rect);
  t.def("_has_quote_inset_panel", &kc::has_quote_inset_panel);
  t.def("_detect_quote_vertical_bar", &detect);
  t.def("_item_has_quote_vertical_bar", &item_bar);
  t.def("_group_has_quote_vertical_bar", &group_bar);
  t.def("_same_quote_bubble_column", &kc::same_quote_bubble_column);
  t.def("_looks_like_card_title_only", loose(&kc::looks_like_card_title_only));
  t.def("_quote_coalesce_group_complete", loose(&kc::quote_coalesce_group_complete));
  t.def("_quote_zone_has_image_content", &zone_has_picture);
  t.def("_boxes_in_item_rect", loose(&kc::boxes_in_item_rect));
  t.def("_format_quote_reply_with_bar", &reply_with_bar);
  t.def("_is_quote_author_fragment", loose(&kc::is_quote_author_fragment));
  t.def("_is_quote_inline_author", loose(&kc::is_quote_inline_author));
  t.def("_looks_like_quote_block_line", loose(&kc::looks_like_quote_block_line));
  t.def("_looks_like_standalone_at_message", loose(&kc::looks_like_standalone_at_message));
  t.def("_strip_embedded_sender_tokens_from_name", loose(&kc::strip_embedded_sender_tokens_from_name));
  t.def("_split_quote_reply_name_parts", loose(&kc::split_quote_reply_name_parts));
  t.def("_format_quote_reply_name", loose(&kc::format_quote_reply_name));
  t.def("_looks_like_standalone_bubble_text", loose(&kc::looks_like_standalone_bubble_text));
  t.def("_message_name_has_quote_block", &name_has_quote_block);
  t.def("_union_item_rects", &kc::union_item_rects);
  t.def("_merge_quote_bar_image_text_pairs", loose(&kc::merge_quote_bar_image_text_pairs));
  t.def("_coalesce_quote_bar_bubble_items", loose(&kc::coalesce_quote_bar_bubble_items));
  t.def("_prune_chat_scroll_badge_items", loose(&kc::prune_chat_scroll_badge_items));
  t.def("_normalize_quote_reply_items", loose(&kc::normalize_quote_reply_items));
}

}  // namespace kx::bind::chatlens
