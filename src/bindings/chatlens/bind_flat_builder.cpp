// The flat tree's image passes and naming rules: item names, the text
// classifier and the picture+duration merge, the screenshot conversion, fast
// crop OCR, empty-slot recovery and the centred system-line recovery.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <optional>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/image_bands.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/flat/builder_tree.hpp"
#include "chatlens/flat/reocr_bands.hpp"
#include "chatlens/flat/reocr_crop.hpp"
#include "chatlens/flat/reocr_system_gaps.hpp"
#include "chatlens/flat/slots_classify.hpp"
#include "chatlens/flat/slots_names.hpp"
#include "chatlens/flat/slots_recover.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;
using OptText = std::optional<py::Text>;

// Cuts each coordinate toward zero, where a floor would move negative edges outward: (10.9, -0.5,
// 50.2, 20.7) becomes (10, 0, 50, 20). The truncated values must fit an int, since the cast is
// undefined otherwise.
IRect truncated_rect(const FRect& r) {
  return {static_cast<int>(std::trunc(r.x1)), static_cast<int>(std::trunc(r.y1)), static_cast<int>(std::trunc(r.x2)),
          static_cast<int>(std::trunc(r.y2))};
}

// Pillow's colour modes whose arrays have red, green and blue first.
constexpr std::array<std::string_view, 2> kColourModes = {"RGB", "RGBA"};

// Anything NumPy turns into an 8-bit colour array; empty for everything else.
cv::Mat flat_bgr(pyb::object image_obj) {
  // None gives an empty image and not an error, so a tree can still be built from OCR boxes
  // without pixels.
  if (image_obj.is_none()) return {};
  try {
    pyb::object np = pyb::module_::import("numpy");
    // The Pillow route is tried first and may decline by returning no value. The object then goes
    // through NumPy's asarray, which also takes plain arrays.
    if (auto bgr = bgr_from_pillow_in_bands(image_obj, np, kColourModes)) return std::move(*bgr);
    pyb::object arr = np.attr("asarray")(image_obj);
    // A greyscale array of shape (H, W) has two axes and ends here as an empty image; three axes
    // are needed for a colour conversion.
    if (!pyb::hasattr(arr, "ndim") || arr.attr("ndim").cast<int>() != 3) return {};
    // Declared outside the to_mat call so that whatever is stored in it lives until the colour
    // conversion has finished.
    pyb::object keep;
    return kc::flat_ocr_bgr_from_rgb(to_mat(arr, keep));
  } catch (pyb::error_already_set& e) {
    // Ordinary Python errors turn into an empty image. KeyboardInterrupt and SystemExit do not
    // derive from Exception and are thrown on, so a user can still stop the program. Errors raised
    // on the C++ side as other exception types are not caught here.
    if (!e.matches(PyExc_Exception)) throw;
    return {};
  }
}

pyb::object pil_to_bgr(pyb::object image_obj) { return from_mat(flat_bgr(image_obj)); }

// The caller's budget list lowered in place by what the recovery spent.
pyb::tuple try_recover_empty_slot(const cv::Mat& bgr, std::optional<kc::OcrBox> sender_box, double slot_y1,
                                  double slot_y2, double img_w, pyb::handle boxes, kc::OcrEnginePtr engine,
                                  pyb::object budget) {
  // Two states are kept apart: no list at all, where the recovery gets a null budget, and a list
  // that may be empty, where it gets a pointer to the values.
  std::optional<pyb::list> budget_list;
  kc::OcrBudget budget_values;
  if (!budget.is_none()) {
    budget_list = require_list(budget, "ocr_budget");
    // Just the first element is read, as a double. Further elements are neither passed on nor
    // changed.
    if (!budget_list->empty()) budget_values.push_back(pyb::float_((*budget_list)[0]).cast<double>());
  }
  // Kept from before the call, because the recovery lowers budget_values in place and the amount
  // spent is the difference.
  const double before = budget_values.empty() ? 0.0 : budget_values[0];
  const kc::EmptySlot slot = kc::flat_ocr_try_recover_empty_slot(
      bgr, sender_box, slot_y1, slot_y2, img_w, load_boxes(boxes).boxes, engine,
      budget_list ? &budget_values : nullptr);
  if (budget_list && !budget_values.empty() && budget_values[0] != before) {
    // The subtraction goes through the element's own Python operator, so its number type survives:
    // with 2 spent, an int 5 becomes 3 and a float 5.0 becomes 3.0. Writing back the double would
    // turn the caller's int into a float. The amount spent is cut to a whole number first.
    pyb::object first = (*budget_list)[0];
    (*budget_list)[0] = first.attr("__sub__")(pyb::int_(static_cast<long>(before - budget_values[0])));
  }
  return pyb::cast(slot);
}

pyb::tuple fill_center_system_gaps(pyb::object boxes, const cv::Mat& bgr, double img_w, kc::OcrEnginePtr engine,
                                   int max_gaps) {
  const PyBoxes in = load_boxes(boxes);
  // Without pixels, engine or boxes there is nothing to read, and the caller gets its own object
  // back with a count of 0, not a copy.
  if (bgr.empty() || !engine || in.boxes.empty()) return pyb::make_tuple(boxes, 0);
  const kc::Boxes added = kc::flat_ocr_read_center_system_gaps(in.boxes, bgr, img_w, engine, max_gaps);
  pyb::list out;
  // The order indexes the given boxes followed by the added ones. With 3 given and 2 added, index
  // 1 is the caller's second object and index 4 is added[4 - 3], the second new box. Given boxes
  // thus keep their Python identity.
  for (std::size_t i : kc::flat_ocr_system_gap_order(in.boxes, added))
    out.append(i < in.objects.size() ? in.objects[i] : make_ocr_box(added[i - in.objects.size()]));
  return pyb::make_tuple(out, added.size());
}

// The caller's list itself when no box was a candidate; otherwise a new list
// holding the caller's box objects and a new box for each replaced text.
pyb::tuple refine_short_boxes(pyb::object boxes, const cv::Mat& bgr, kc::OcrEnginePtr engine) {
  const PyBoxes in = load_boxes(boxes);
  kc::BandRefine r = kc::flat_ocr_refine_short_box_texts(in.boxes, bgr, engine);
  // The statistics are returned on this path too, so a caller can unpack a pair in both cases.
  if (!r.had_candidates) return pyb::make_tuple(boxes, from_dyn_map(r.stats));
  pyb::list out;
  // Replacements run parallel to the given boxes, so position i in the result is still the box
  // that was at position i in the input.
  for (std::size_t i = 0; i < in.objects.size(); ++i)
    out.append(r.replacements[i] ? make_ocr_box(*r.replacements[i]) : in.objects[i]);
  return pyb::make_tuple(out, from_dyn_map(r.stats));
}

// Builds a new dict per call, so a caller that edits one tree's metadata does not alter another's.
pyb::dict bubble_detector_map() {
  pyb::dict d;
  d["enabled"] = false;
  d["backend"] = "";
  d["count"] = 0;
  d["flat_ocr"] = true;
  return d;
}

pyb::tuple build_ocr_flat_tree(pyb::object ocr_result, pyb::object origin, pyb::object image_size,
                               pyb::object image_obj, kc::OcrEnginePtr engine, bool refine_short,
                               pyb::object is_sender_line, const py::Text& sender_mode) {
  kc::FlatTreeOptions opt;
  opt.origin = checked_point(origin, "origin");
  // None and an empty sequence both leave the option at its default; other values must pass
  // checked_point.
  if (!image_size.is_none() && pyb::len(image_size) > 0) opt.image_size = checked_point(image_size, "image_size");
  opt.bgr = flat_bgr(image_obj);
  opt.ocr_engine = std::move(engine);
  opt.refine_short = refine_short;
  if (!is_sender_line.is_none()) {
    // The lambda holds its own reference to the Python callable. The answer is read by Python
    // truthiness, so the callable may return something other than a bool, and an exception it
    // raises passes up through the tree build.
    opt.is_sender_line = [is_sender_line](const py::Text& text) {
      return pyb::bool_(is_sender_line(pyb::cast(text))).cast<bool>();
    };
  }
  opt.sender_mode = sender_mode;
  const kc::FlatTree tree = kc::build_ocr_flat_tree(to_dyn(ocr_result), opt);

  pyb::list items;
  for (const kc::PseudoItem& it : tree.items) items.append(make_pseudo_item(it));
  pyb::dict refine = from_dyn_map(tree.refine);
  pyb::dict meta;
  meta["mode"] = "message";
  meta["item_count"] = tree.item_count;
  meta["box_count"] = tree.box_count;
  meta["list_rect"] = pyb::cast(tree.list_rect);
  meta["items"] = items;
  meta["bubble_detector"] = bubble_detector_map();
  meta["flat_ocr"] = true;
  meta["segment_count"] = tree.segment_count;
  // The two keys exclude each other: a picture-only tree has no sender_mode entry, so readers must
  // test for the key before indexing it.
  if (tree.picture_only)
    meta["crop_no_sender"] = true;
  else
    meta["sender_mode"] = pyb::cast(tree.sender_mode);
  meta["refine"] = refine;
  // A separate dict with the same entries, so adding a timing to one later leaves the other as it
  // was.
  meta["perf"] = refine.attr("copy")();
  return pyb::make_tuple(pyb::cast(tree.text), meta);
}

}  // namespace

// Text arguments given as None are read as the empty text before the naming rules see them, and
// rects arrive as real numbers and are cut to whole pixels by truncated_rect.
void bind_flat_builder(ImplTable& t) {
  t.def("_flat_ocr_refine_short_boxes", &refine_short_boxes);
  t.def("_flat_ocr_clean_emoji_noise_text",
        [](const OptText& text) { return kc::flat_ocr_clean_emoji_noise_text(text.value_or(py::Text())); });
  t.def("_flat_ocr_format_voice_name",
        [](const OptText& text) { return kc::flat_ocr_format_voice_name(text.value_or(py::Text())); });
  t.def("_flat_ocr_pil_to_bgr", &pil_to_bgr);
  t.def("_flat_ocr_slot_looks_like_emoji",
        [](const cv::Mat& bgr, const FRect& rect) { return kc::flat_ocr_slot_looks_like_emoji(bgr, truncated_rect(rect)); });
  t.def("_flat_ocr_slot_left_has_ink",
        [](const cv::Mat& bgr, const FRect& rect) { return kc::flat_ocr_slot_left_has_ink(bgr, truncated_rect(rect)); });
  t.def("_flat_ocr_fast_crop_ocr", [](const cv::Mat& bgr, const FRect& rect, kc::OcrEnginePtr engine, double scale) {
    return kc::flat_ocr_fast_crop_ocr(bgr, truncated_rect(rect), engine, scale);
  });
  t.def("_flat_ocr_left_mean_sat",
        [](const cv::Mat& bgr, const FRect& rect) { return kc::flat_ocr_left_mean_sat(bgr, truncated_rect(rect)); });
  t.def("_flat_ocr_try_recover_empty_slot", &try_recover_empty_slot);
  t.def("_flat_ocr_fill_center_system_gaps", &fill_center_system_gaps);
  t.def("_flat_ocr_format_file_name",
        [](const OptText& text) { return kc::flat_ocr_format_file_name(text.value_or(py::Text())); });
  t.def("_flat_ocr_format_video_name",
        [](const OptText& dur) { return kc::flat_ocr_format_video_name(dur.value_or(py::Text())); });
  t.def("_flat_ocr_classify_text_message",
        [](const OptText& text) { return kc::flat_ocr_classify_text_message(text.value_or(py::Text())); });
  // The loaded items stay in a named variable because the result list is built from both the
  // merge's slots and that record.
  t.def("_flat_ocr_merge_image_with_duration", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::flat_ocr_merge_image_with_duration_slots(in.items), in);
  });
  t.def("build_ocr_flat_tree", &build_ocr_flat_tree);
}

}  // namespace kx::bind::chatlens
