// Message item repairs: sender rows, left media rects, duration badges, text
// predicates, body text, crop OCR of text bubbles, continuation and orphan
// merges, name clean-up and short-reply sender rows.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/media/durations.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/repairs/crop_geometry.hpp"
#include "chatlens/repairs/crop_refine.hpp"
#include "chatlens/repairs/fragments.hpp"
#include "chatlens/repairs/media_rects.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/name_prefix.hpp"
#include "chatlens/repairs/short_reply_senders.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/names/wrapped_text.hpp"

namespace kx::bind::chatlens {
namespace {

namespace kc = kx::chatlens;

// Shortens the lambda signatures below, where an optional marks an argument that Python may leave
// as None.
template <class T>
using Opt = std::optional<T>;

// The reference is good only while the optional passed in is alive, so it is used inside the call
// and not stored. The unnamed namespace keeps this helper local, which lets another source file
// define one of the same name without a link conflict.
const kc::Items& items_or_none(const Opt<kc::Items>& items) { return LooseList<kc::PseudoItem>::get(items); }

// Three forms are mixed here: a bare address, loose() around a function, and lambdas that unwrap
// the optional lists themselves.
void bind_media_rects(ImplTable& t) {
  t.def("_parent_aligns_with_media_item", &kc::parent_aligns_with_media_item);
  t.def("_infer_left_bubble_right_x", loose(&kc::infer_left_bubble_right_x));
  // The cast picks the four-argument form: items, origin, width and boxes. Without it, an
  // overloaded name gives the template nothing definite to deduce from.
  t.def("_expand_narrow_left_media_rects",
        loose(static_cast<kc::Items (*)(const kc::Items&, FPoint, double, const kc::Boxes&)>(
            &kc::expand_narrow_left_media_rects)));
  t.def("_refine_left_media_rects", [](const Opt<kc::Items>& items, const cv::Mat& image_bgr, FPoint origin,
                                       double img_w, const Opt<std::vector<IRect>>& image_like) {
    // A missing image_like becomes an empty vector, so None and an empty list act the same.
    // value_or copies the rectangles into a temporary that lasts for the call.
    return kc::refine_left_media_rects(items_or_none(items), image_bgr, origin, img_w, image_like.value_or(std::vector<IRect>()));
  });
  t.def("_prune_media_overlay_durations",
        [](const Opt<kc::Items>& items, double img_w) { return kc::prune_media_overlay_durations(items_or_none(items), img_w); });
}

// Each row here goes through loose() and none needs a cast or a lambda, so a text rule can be
// added in the same one-line form as long as its name is not overloaded.
void bind_text(ImplTable& t) {
  t.def("_is_invalid_quote_author", loose(&kc::is_invalid_quote_author));
  t.def("_looks_like_voice_bubble_text", loose(&kc::looks_like_voice_bubble_text));
  t.def("_is_message_tail_char_as_sender", loose(&kc::is_message_tail_char_as_sender));
  t.def("_fix_message_body_ocr", loose(&kc::fix_message_body_ocr));
  t.def("_message_text_quality", loose(&kc::message_text_quality));
  t.def("_pick_better_message_text", loose(&kc::pick_better_message_text));
  t.def("_clean_crop_message_text", loose(&kc::clean_crop_message_text));
}

// Size and shape tests for crops are registered beside the passes that read text from them. The
// two refine passes take the OCR engine as an argument, so no engine is held here between calls.
void bind_crop_reads(ImplTable& t) {
  t.def("_item_is_thin_ocr_fragment", &kc::item_is_thin_ocr_fragment);
  t.def("_is_reasonable_single_bubble_crop_rect", &kc::is_reasonable_single_bubble_crop_rect);
  t.def("_crop_text_looks_like_multi_message", loose(&kc::crop_text_looks_like_multi_message));
  t.def("_looks_like_incomplete_address", loose(&kc::looks_like_incomplete_address));
  // The lambda's parameter list fixes what Python passes: the rectangle, the image, the origin and
  // the width, in that order.
  t.def("_expand_message_crop_rect", [](const FRect& rect, const cv::Mat& image_bgr, FPoint origin, double img_w) {
    return kc::expand_message_crop_rect(rect, image_bgr, origin, img_w);
  });
  t.def("_message_seems_truncated", loose(&kc::message_seems_truncated));
  // Only the item list may be None. The image and the engine are taken by reference and are not
  // replaced by defaults here.
  t.def("_refine_text_items_with_crop_ocr", [](const Opt<kc::Items>& items, const cv::Mat& image_bgr, FPoint origin,
                                               const kc::OcrEnginePtr& engine) {
    return kc::refine_text_items_with_crop_ocr(items_or_none(items), image_bgr, origin, engine);
  });
  // Selects the form that takes a double after the items, so the caller supplies that number; the
  // one-argument casts elsewhere would not match it.
  t.def("_prune_mega_text_message_items",
        loose(static_cast<kc::Items (*)(const kc::Items&, double)>(&kc::prune_mega_text_message_items)));
  // Takes the image width between the origin and the engine, which the crop OCR refinement above
  // does not, so the two argument lists are not interchangeable.
  t.def("_refine_fragmented_bubble_messages", [](const Opt<kc::Items>& items, const cv::Mat& image_bgr, FPoint origin,
                                                 double img_w, const kc::OcrEnginePtr& engine) {
    return kc::refine_fragmented_bubble_messages(items_or_none(items), image_bgr, origin, img_w, engine);
  });
}

// Functions on a single name and passes over whole item lists are registered together. The
// continuation, orphan and clean-up passes are cast to the form that takes only the items, so any
// further parameter of another overload is out of reach from Python.
void bind_names(ImplTable& t) {
  t.def("_merge_message_continuation_fragments",
        loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::merge_message_continuation_fragments)));
  t.def("_strip_leading_message_ocr_garbage", loose(&kc::strip_leading_message_ocr_garbage));
  t.def("_split_merged_latin_wechat_sender_prefix", loose(&kc::split_merged_latin_wechat_sender_prefix));
  t.def("_sanitize_media_item_senders", loose(&kc::sanitize_media_item_senders));
  t.def("_strip_spurious_quote_suffix", loose(&kc::strip_spurious_quote_suffix));
  t.def("_strip_trailing_embedded_sender_name", loose(&kc::strip_trailing_embedded_sender_name));
  t.def("_merge_orphan_single_char_messages",
        loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::merge_orphan_single_char_messages)));
  t.def("_clean_message_item_names",
        loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::clean_message_item_names)));
  t.def("_demote_short_reply_sender_rows", loose(&kc::demote_short_reply_sender_rows));
}

}  // namespace

// Calls the four groups in turn. Their names do not overlap, so no group replaces an entry made by
// another, and the order carries no meaning.
void bind_repairs(ImplTable& t) {
  bind_media_rects(t);
  bind_text(t);
  bind_crop_reads(t);
  bind_names(t);
}

}  // namespace kx::bind::chatlens
