// List analysis: the mode guess, the session list with its badges and
// selection, the message block classifier and the message-list analyser.
#include <cmath>
#include <optional>
#include <set>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/lists/message_list.hpp"
#include "chatlens/lists/mode_guess.hpp"
#include "chatlens/lists/session_badges.hpp"
#include "chatlens/lists/session_list.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;
using py::Text;

// An `image_size` of (width, height): None or empty for none; read only
// when there is no image, as the analysers read it.
std::optional<FPoint> image_size_of(pyb::handle size, const cv::Mat& image) {
  // With pixels at hand the size is not even looked at, so a malformed size passes unnoticed then
  // and raises only in a call without an image.
  if (!image.empty() || size.is_none()) return std::nullopt;
  pyb::object s = pyb::reinterpret_borrow<pyb::object>(size);
  if (!pyb::bool_(s)) return std::nullopt;
  const FPoint wh = checked_point(s, "image_size");
  // Fractions are cut, so (800.9, 600.2) counts as 800 by 600, though the point still holds
  // doubles.
  return FPoint{std::trunc(wh.x), std::trunc(wh.y)};
}

// Pixels given where a failure to read them only drops the pixel evidence.
cv::Mat optional_pixels(pyb::handle image, pyb::object& keep) {
  // Conversion errors thrown as pybind11's built-in exceptions give an empty image. An error
  // raised inside Python has a different C++ type and still reaches the caller.
  try {
    return to_mat(image, keep);
  } catch (const pyb::builtin_exception&) {
    return {};
  }
}

pyb::dict visual_cues(const cv::Mat& bgr) {
  // An empty image is refused here, whereas guess_mode carries on without pixels: the cues are
  // measured from the image and would have no basis.
  if (bgr.empty()) throw pyb::value_error("bgr must be an H x W x 3 image, not None");
  const kc::VisualCues c = kc::message_visual_cues(bgr);
  pyb::dict d;
  d["green_bubbles"] = c.green_bubbles;
  d["white_bubbles"] = c.white_bubbles;
  d["image_blobs"] = c.image_blobs;
  d["lr_text_split"] = c.lr_text_split;
  d["green_ratio"] = c.green_ratio;
  d["white_ratio"] = c.white_ratio;
  return d;
}

Text guess_mode(pyb::handle boxes, int image_w, int image_h, pyb::handle image_bgr) {
  // Owned by this function and passed by reference, so that what it holds outlives optional_pixels
  // and lasts through the guess.
  pyb::object keep;
  const cv::Mat image = optional_pixels(image_bgr, keep);
  return kc::guess_mode(load_boxes(boxes).boxes, image_w, image_h, image);
}

// Returns the cleaned text together with the count found in it, so a caller need not parse the
// original a second time. None is treated as the empty text.
pyb::tuple strip_unread_markers(const std::optional<Text>& text) {
  const auto [cleaned, count] = kc::strip_unread_markers(text.value_or(Text()));
  return pyb::make_tuple(pyb::cast(cleaned), pyb::cast(count));
}

// The caller's own box objects go to the body or the badge list.
pyb::tuple split_session_badge_boxes(pyb::handle boxes, int img_w) {
  const PyBoxes in = load_boxes(boxes);
  pyb::list body, badges;
  // Objects and boxes share their indexes: the C++ box is tested and the Python object at the same
  // position is stored. A box lands in one list or the other, and both keep the input order.
  for (std::size_t i = 0; i < in.boxes.size(); ++i)
    (kc::is_badge_num_box(in.boxes[i], img_w) ? badges : body).append(in.objects[i]);
  return pyb::make_tuple(body, badges);
}

// `used` holds the identities (id()) of the caller's badge objects.
std::optional<int> match_badge_to_row(pyb::handle badges, int ry1, int ry2, pyb::set used) {
  const PyBoxes in = load_boxes(badges);
  // The matcher works with positions, the caller with identities, so the set is translated both
  // ways. With badges A, B, C and A's id in `used`, the matcher starts from {0}; if it adds 2, the
  // id of C is put into the caller's set.
  std::set<int> used_indices;
  for (std::size_t i = 0; i < in.objects.size(); ++i)
    if (used.contains(pyb::int_(reinterpret_cast<std::uintptr_t>(in.objects[i].ptr()))))
      used_indices.insert(static_cast<int>(i));
  // A copy from before the call, needed because the matcher adds to used_indices in place and just
  // the additions are to be written back.
  const std::set<int> before = used_indices;
  const std::optional<int> count = kc::match_badge_to_row(in.boxes, ry1, ry2, used_indices);
  // Ids identify objects only while those objects live, so the caller must keep the same badge
  // objects between calls; rebuilt boxes would count as unused.
  for (int i : used_indices)
    if (!before.count(i)) used.add(pyb::int_(reinterpret_cast<std::uintptr_t>(in.objects[i].ptr())));
  return count;
}

// The image is passed twice: for its pixels, and to let image_size_of decide whether the given
// size matters.
kc::Items analyze_session_list(pyb::handle boxes, const cv::Mat& image_bgr, pyb::handle origin,
                               pyb::handle image_size) {
  return kc::analyze_session_list(load_boxes(boxes).boxes, image_bgr, checked_point(origin, "origin"),
                                  image_size_of(image_size, image_bgr));
}

kc::PseudoItem classify_message_block(const IRect& rect, pyb::handle ocr_boxes, const cv::Mat& bgr, int img_w) {
  return kc::classify_message_block(rect, load_boxes(ocr_boxes).boxes, bgr, img_w);
}

// `perf_out`, when a dict, receives the analyser's timings in their order.
kc::Items analyze_message_list(pyb::handle boxes, const cv::Mat& image_bgr, pyb::handle origin_pair,
                               pyb::handle image_size, const kc::OcrEnginePtr& ocr_engine, pyb::handle perf_out) {
  const FPoint origin = checked_point(origin_pair, "origin");
  // Checked before the analysis, so a wrong argument fails at once and not after the costly work.
  if (!perf_out.is_none() && !pyb::isinstance<pyb::dict>(perf_out))
    throw pyb::type_error("perf_out must be a dict or None");
  kc::PerfLog perf;
  // The analyser gets a null log when no timings were asked for, and a local one otherwise. If it
  // throws, the caller's dict has not been touched.
  kc::Items items = kc::analyze_message_list(load_boxes(boxes).boxes, image_bgr, origin,
                                             image_size_of(image_size, image_bgr), ocr_engine,
                                             perf_out.is_none() ? nullptr : &perf);
  if (!perf_out.is_none()) {
    auto d = pyb::reinterpret_borrow<pyb::dict>(perf_out);
    // Entries with the same key are overwritten and others stay, so a dict reused over several
    // calls holds the latest timing per key and not a sum.
    for (const auto& [key, ms] : perf) d[pyb::str(key)] = ms;
  }
  return items;
}

}  // namespace

// Functions on plain values are bound directly. The wrappers above cover those that must load
// Python boxes, return the caller's own objects or write into a set or dict that the caller passed
// in.
void bind_lists(ImplTable& t) {
  t.def("_row_is_selected_green", &kc::row_is_selected_green);
  t.def("guess_mode", &guess_mode);
  t.def("_message_visual_cues", &visual_cues);
  t.def("_parse_badge_count", loose(&kc::parse_badge_count));
  t.def("_strip_unread_markers", &strip_unread_markers);
  t.def("_is_badge_num_box", &kc::is_badge_num_box);
  t.def("_split_session_badge_boxes", &split_session_badge_boxes);
  t.def("_match_badge_to_row", &match_badge_to_row);
  t.def("analyze_session_list", &analyze_session_list);
  t.def("_classify_message_block", &classify_message_block);
  t.def("analyze_message_list", &analyze_message_list);
}

}  // namespace kx::bind::chatlens
