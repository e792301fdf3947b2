// Visual bubble detection: background and patch statistics, image-like
// blocks, message blobs, short bubbles and their items, the short-reply
// passes, system notices and the count badge.
#include <optional>
#include <set>
#include <vector>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/bubbles/count_badge.hpp"
#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/bubbles/final_sweep.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/bubbles/orphan_bubbles.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/sender_reply.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/bubbles/short_reply_cleanup.hpp"
#include "chatlens/bubbles/system_items.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;

using OptBoxes = std::optional<kc::Boxes>;

// A capture origin of any two numbers, each truncated as int() does.
IPoint origin_of(const FPoint& origin) { return {static_cast<int>(origin.x), static_cast<int>(origin.y)}; }

// Keeps two cases apart for the passes: None, or no handle at all, becomes an empty optional,
// while an empty sequence becomes a present but empty box list.
OptBoxes optional_boxes(pyb::handle seq) {
  if (!seq || seq.is_none()) return std::nullopt;
  return load_boxes(seq).boxes;
}

// Runs a pass that changes the caller's lists, then writes what it changed
// back into them; also when the pass raises, so that what it appended
// before the error stays appended, as on the caller's own list.
template <class Pass, class Sync>
void run_then_sync(Pass&& pass, Sync&& sync) {
  // The pass works on C++ copies, so nothing reaches the caller's lists until `sync` runs. If
  // `sync` itself throws inside the handler, its error leaves in place of the one from the pass.
  try {
    pass();
  } catch (...) {
    sync();
    throw;
  }
  // This call stands outside the try block: were it inside, an error from `sync` would be caught
  // and `sync` would run a second time, appending the same items twice.
  sync();
}

// The key list fixes both the content and the insertion order of the dict, whatever order the
// statistics are stored in. A key that is added to the statistics shows up in Python only once it
// is named here too.
pyb::dict patch_stats_dict(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  const auto stats = kc::patch_stats(bgr, x1, y1, x2, y2);
  pyb::dict out;
  for (const char* key : {"std", "mean_b", "mean_g", "mean_r", "area"}) out[key] = stats.at(key);
  return out;
}

// These functions are registered as they stand, with no wrapper, because none of them has to write
// back into a list of the caller.
void bind_pixels(ImplTable& t) {
  t.def("_detect_image_like_rects", &kc::detect_image_like_rects);
  t.def("_estimate_chat_bg_bgr", &kc::estimate_chat_bg_bgr);
  t.def("_patch_stats", &patch_stats_dict);
  t.def("_merge_rects", &kc::merge_rects);
  t.def("detect_message_blobs", &kc::detect_message_blobs);
  t.def("_detect_short_text_bubble_rects", &kc::detect_short_text_bubble_rects);
  t.def("_merge_rects_same_side", &kc::merge_rects_same_side);
}

void bind_region_boxes(ImplTable& t) {
  t.def("_boxes_in_rect", [](pyb::handle boxes, const FRect& rect, int y_pad, int x_pad) {
    const PyBoxes in = load_boxes(boxes);
    // The selection is made as indices into `in.boxes`, and `box_objects` resolves them against
    // the same `in`. Indices from one load must not be used with the result of another.
    return box_objects(in, kc::boxes_in_rect_indices(in.boxes, rect, y_pad, x_pad));
  });
  t.def("_ocr_inside_bubble_core", [](pyb::handle boxes, const FRect& rect) {
    const PyBoxes in = load_boxes(boxes);
    return box_objects(in, kc::ocr_inside_bubble_core_indices(in.boxes, rect));
  });
  t.def("_rect_has_meaningful_ocr",
        [](pyb::handle boxes, const FRect& rect) { return kc::rect_has_meaningful_ocr(load_boxes(boxes).boxes, rect); });
  t.def("_extract_count_badge",
        [](pyb::handle boxes, const FRect& rect) { return kc::extract_count_badge(load_boxes(boxes).boxes, rect); });
}

void bind_short_bubble_items(ImplTable& t) {
  t.def("_bubble_has_message_item", [](pyb::handle items, const IRect& rect, const FPoint& origin, double min_iou) {
    // The origin is truncated before use, so (10.9, -3.7) counts as (10, -3): toward zero, not
    // down to -4.
    return kc::bubble_has_message_item(load_items(items).items, rect, origin_of(origin), min_iou);
  });
  t.def("_append_short_bubble_item", [](pyb::handle items, const IRect& rect, const py::Text& text,
                                        const FPoint& origin, int img_w, const cv::Mat& image_bgr, pyb::handle boxes) {
    // The list is changed in place, so a real Python list is required here and not just some
    // sequence.
    pyb::list target = require_list(items, "items");
    PyItems in = load_items(target);
    kc::Items all = in.items;
    kc::append_short_bubble_item(all, rect, text, origin_of(origin), img_w, image_bgr, load_boxes(boxes).boxes);
    // The old size marks where the new items begin: with 5 items loaded and one added, `all` holds
    // 6 and only index 5 is appended. The pass has finished by now, so an error in it leaves the
    // caller's list as it was.
    append_new_items(target, all, in.items.size());
  });
  t.def("_materialize_short_bubble_from_core_ocr", [](pyb::handle items, const IRect& rect, pyb::handle boxes,
                                                      const FPoint& origin, int img_w, const cv::Mat& image_bgr) {
    pyb::list target = require_list(items, "items");
    PyItems in = load_items(target);
    kc::Items all = in.items;
    const bool made = kc::materialize_short_bubble_from_core_ocr(all, rect, load_boxes(boxes).boxes, origin_of(origin),
                                                                 img_w, image_bgr);
    // The append runs whatever `made` says; if the pass added nothing, the sizes are equal and
    // there is nothing to append.
    append_new_items(target, all, in.items.size());
    return made;
  });
}

void bind_short_bubble_passes(ImplTable& t) {
  t.def("_find_receive_bubble_below_sender", &kc::find_receive_bubble_below_sender);
  t.def("_wechat_sender_reply_already_covered", [](pyb::handle items, const IRect& bubble, const FPoint& origin, int img_w) {
    return kc::wechat_sender_reply_already_covered(load_items(items).items, bubble, origin_of(origin), img_w);
  });
  t.def("_recover_wechat_sender_reply_bubbles", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                                   const FPoint& origin, int img_w, kc::OcrEnginePtr engine) {
    pyb::list target = require_list(items, "items");
    const PyItems in = load_items(target);
    kc::Items all = in.items;
    // Stays 0 when the pass throws, since the assignment below is then never reached. The sync
    // step relies on this to tell a finished pass from a broken one.
    std::size_t added = 0;
    run_then_sync(
        [&] {
          // Moving the engine out of the captured parameter is fine only because `run_then_sync`
          // calls the pass exactly once.
          added = kc::append_wechat_sender_reply_items(all, image_bgr, optional_boxes(boxes), origin_of(origin),
                                                       img_w, std::move(engine));
        },
        [&] {
          // After a finished pass that added items, the whole list is refilled in position order.
          // In the other cases, including an error halfway, the existing order stays and whatever
          // was added goes at the end.
          if (added > 0)
            refill_in_order(target, in, all, kc::position_order(all));
          else
            append_new_items(target, all, in.items.size());
        });
    // This is the caller's own list object, not a copy, so the return value and the argument are
    // the same list.
    return target;
  });
  t.def("_recover_orphan_short_bubbles", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                            const FPoint& origin, int img_w, kc::OcrEnginePtr engine) -> pyb::object {
    // Without an image or a width the argument goes back untouched, before any item is loaded. The
    // handle owns no reference, so one is borrowed for the returned object.
    if (image_bgr.empty() || img_w <= 0) return pyb::reinterpret_borrow<pyb::object>(items);
    const PyItems in = load_items(items);
    kc::Items all = in.items;
    const bool added = kc::append_orphan_short_bubble_items(all, image_bgr, optional_boxes(boxes), origin_of(origin),
                                                            img_w, std::move(engine)) > 0;
    // Unlike the sender-reply pass above, this one fills a new list and leaves the caller's list
    // alone. That is also why it needs no sync on error: a throw simply discards the result.
    pyb::list out;
    std::vector<std::size_t> order(all.size());
    // The identity order, used when nothing was added: three items give 0, 1, 2, so the new list
    // repeats the given order even if that is not the position order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    refill_in_order(out, in, all, added ? kc::position_order(all) : order);
    return out;
  });
  t.def("_ensure_short_bubble_items", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                         const FPoint& origin, int img_w, kc::OcrEnginePtr engine,
                                         std::optional<std::vector<IRect>> file_cards) {
    pyb::list target = require_list(items, "items");
    const PyItems in = load_items(target);
    kc::Items all = in.items;
    run_then_sync(
        [&] {
          // The boxes are loaded inside the pass, so a failure to load them also goes through the
          // sync step, which then finds nothing to append.
          kc::ensure_short_bubble_items(all, image_bgr, load_boxes(boxes).boxes, origin_of(origin), img_w,
                                        std::move(engine), file_cards);
        },
        [&] { append_new_items(target, all, in.items.size()); });
    // New items are appended at the end without sorting, even after a finished pass.
    return target;
  });
  t.def("_fill_short_text_bubbles",
        [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes, const FPoint& origin, int img_w,
           pyb::handle covered_rects, pyb::handle /*used_box_ids*/, pyb::object mark_used, kc::OcrEnginePtr engine,
           int max_crop_ocr, std::optional<std::vector<IRect>> file_cards) {
          pyb::list target = require_list(items, "items");
          // Both lists are outputs as well as inputs: items and covered rects found by the pass
          // are written back to them, and the function itself returns nothing.
          pyb::list covered_target = require_list(covered_rects, "covered_rects");
          const PyItems in = load_items(target);
          const PyBoxes box_list = load_boxes(boxes);
          kc::Items all = in.items;
          std::vector<IRect> covered = covered_target.cast<std::vector<IRect>>();
          // Marks the first new rect. With 4 rects given and 6 afterwards, only indices 4 and 5
          // are appended; changes to the first four would not reach the caller.
          const std::size_t covered_before = covered.size();
          // The pass reports used boxes as indices, and they are turned into Python objects for
          // the callback while the pass is still running. Marks made before an error therefore
          // stay made. The `used_box_ids` argument is not read; the pass gets an empty value in
          // its place.
          const kc::MarkUsed report = [&](const kc::BoxIndices& used) { mark_used(box_objects(box_list, used)); };
          run_then_sync(
              [&] {
                kc::fill_short_text_bubbles(all, image_bgr, box_list.boxes, origin_of(origin), img_w, covered, {},
                                            report, std::move(engine), max_crop_ocr, file_cards);
              },
              [&] {
                // This pass may also alter items that were already there, so they are compared
                // with the loaded state in `in` and updated first. `in` has to stay unmodified for
                // that, which is why the pass gets the copy `all`.
                write_back_changed_fields(in, all);
                append_new_items(target, all, in.items.size());
                for (std::size_t i = covered_before; i < covered.size(); ++i)
                  covered_target.append(pyb::cast(covered[i]));
              });
        });
}

void bind_short_reply_passes(ImplTable& t) {
  t.def("_split_contaminated_short_reply_messages", [](pyb::handle items) {
    const PyItems in = load_items(items);
    // The pass answers in slots, which have meaning only together with the `in` they were computed
    // from; `slots_to_list` needs that same load to build the list.
    return slots_to_list(kc::split_contaminated_short_reply_messages_slots(in.items), in);
  });
  t.def("_dedupe_nearby_short_reply_messages", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::dedupe_nearby_short_reply_messages_slots(in.items), in);
  });
}

void bind_system_notices(ImplTable& t) {
  t.def("_normalize_system_messages", [](pyb::handle items, int img_w, const FPoint& origin) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::normalize_system_messages_slots(in.items, img_w, origin_of(origin)), in);
  });
  t.def("_system_text_overlap", [](const std::optional<py::Text>& a, const std::optional<py::Text>& b) {
    // None is accepted for either text and counts as the empty string.
    return kc::system_text_overlap(a.value_or(py::Text()), b.value_or(py::Text()));
  });
  t.def("_drop_left_system_message_duplicates", [](pyb::handle items) -> pyb::object {
    const PyItems in = load_items(items);
    const auto slots = kc::drop_left_system_message_duplicates_slots(in.items);
    // No slots means the pass has nothing to change, and the caller gets the same object back
    // instead of an equal new list. The explicit return type is needed because the two returns
    // differ in type.
    if (!slots) return pyb::reinterpret_borrow<pyb::object>(items);
    return slots_to_list(*slots, in);
  });
}

}  // namespace

void bind_bubbles(ImplTable& t) {
  bind_pixels(t);
  bind_region_boxes(t);
  bind_short_bubble_items(t);
  bind_short_bubble_passes(t);
  bind_short_reply_passes(t);
  bind_system_notices(t);
}

}  // namespace kx::bind::chatlens
