// Media classification: the play-icon test, videos from duration badges,
// overlapping media, voice items and names, tall media, file-size rows and
// picture words.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/media/durations.hpp"
#include "chatlens/media/file_rows.hpp"
#include "chatlens/media/overlap.hpp"
#include "chatlens/pixels/play_icon.hpp"
#include "chatlens/media/tall_media.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/media/voice_merge.hpp"
#include "chatlens/media/voice_names.hpp"

namespace kx::bind::chatlens {
namespace {

namespace kc = kx::chatlens;

// Returns a reference, not a copy, so the optional must outlive its use. The lambdas below meet
// this by unwrapping inside the call expression, while their own parameter is still alive.
const kc::Items& items_or_none(const std::optional<kc::Items>& items) { return LooseList<kc::PseudoItem>::get(items); }
const kc::Boxes& boxes_or_none(const std::optional<kc::Boxes>& boxes) { return LooseList<kc::OcrBox>::get(boxes); }

// (score, info) with the info keys in the order the score names them.
pyb::tuple play_icon_score(const cv::Mat& bgr, const FRect& rect) {
  // The score is returned even when info is empty, so Python gets a two-element tuple either way
  // and can unpack it without a check.
  const auto [score, info] = kc::video_play_icon_score(bgr, rect);
  pyb::dict out;
  // An empty info gives an empty dict. Otherwise each of the six keys is read with at(), so a
  // non-empty info has to hold them all, and a new key reaches Python only once it is listed here.
  // Python dicts keep insertion order, so the array order is what a caller sees when iterating.
  if (!info.empty())
    for (const char* key : {"d", "asym", "ring_e", "r", "p2", "lean"}) out[key] = info.at(key);
  return pyb::make_tuple(score, out);
}

// Functions whose parameters convert as they stand are registered by address. Those taking an
// optional list get a lambda that unwraps it first, or go through loose().
void bind_videos(ImplTable& t) {
  t.def("_video_play_icon_score", &play_icon_score);
  t.def("_rect_has_video_play_icon", &kc::rect_has_video_play_icon);
  t.def("_probe_media_duration_overlay", [](const cv::Mat& bgr, const FRect& rect, const kc::OcrEnginePtr& engine) {
    return kc::probe_media_duration_overlay(bgr, rect, engine);
  });
  // Both lists may be absent and are unwrapped separately, so items without boxes, or the reverse,
  // still reach the kc function as two plain lists.
  t.def("_reclassify_images_with_embedded_duration",
        [](const std::optional<kc::Items>& items, const std::optional<kc::Boxes>& boxes, FPoint origin, double img_w,
           const cv::Mat& image_bgr, const kc::OcrEnginePtr& engine) {
          return kc::reclassify_images_with_embedded_duration(items_or_none(items), boxes_or_none(boxes), origin, img_w,
                                                              image_bgr, engine);
        });
  t.def("_media_item_rank", &kc::media_item_rank);
  t.def("_media_items_overlap", &kc::media_items_overlap);
  t.def("_consolidate_overlapping_media", loose(&kc::consolidate_overlapping_media));
  t.def("_is_left_media_duration", [](const kc::PseudoItem& it, double img_w) { return kc::is_left_media_duration(it, img_w); });
  t.def("_attach_video_durations_and_reclassify", [](const std::optional<kc::Items>& items, double img_w) {
    return kc::attach_video_durations_and_reclassify(items_or_none(items), img_w);
  });
  t.def("_find_media_content_bottom_local", &kc::find_media_content_bottom_local);
  t.def("_trim_tall_media_bottom_gaps", loose(&kc::trim_tall_media_bottom_gaps));
  t.def("_merge_file_size_only_items", loose(&kc::merge_file_size_only_items));
  t.def("_prune_pseudo_media_text_duplicates", loose(&kc::prune_pseudo_media_text_duplicates));
}

// The casts spell out the exact signature, one const Items& in and Items out. A bare address of an
// overloaded name could not be deduced by the loose() template, so a changed kc signature has to
// be changed here too.
void bind_voice(ImplTable& t) {
  t.def("_merge_voice_duration_fragments",
        loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::merge_voice_duration_fragments)));
  t.def("_is_voice_duration_only_name", loose(&kc::is_voice_duration_only_name));
  t.def("_merge_consecutive_voice_items",
        loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::merge_consecutive_voice_items)));
  t.def("_format_voice_message_name", loose(&kc::format_voice_message_name));
  t.def("_items_vertically_close", &kc::items_vertically_close);
  t.def("_reclassify_voice_message_items", loose(static_cast<kc::Items (*)(const kc::Items&)>(&kc::reclassify_voice_message_items)));
}

}  // namespace

// Sits outside the unnamed namespace so that other source files can call it. The two groups
// register different names, so neither relies on the other having run.
void bind_media(ImplTable& t) {
  bind_videos(t);
  bind_voice(t);
}

}  // namespace kx::bind::chatlens
