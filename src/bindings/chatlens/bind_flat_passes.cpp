// The flat tree's line passes: coordinates and sender text, body-line
// tests, file-card rows, picture clusters, the left-content partition, the
// sender column, nickname and voice lines, quote groups, the content-row
// merge and the band re-OCR decisions.  Content rows cross as tuples
// (box, text, role), picture texts as pairs (box, text).
#include <optional>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/flat/band_decisions.hpp"
#include "chatlens/flat/body_lines.hpp"
#include "chatlens/flat/content_merge.hpp"
#include "chatlens/flat/coordinates.hpp"
#include "chatlens/flat/file_card_rows.hpp"
#include "chatlens/flat/left_partition.hpp"
#include "chatlens/flat/nickname_voice.hpp"
#include "chatlens/flat/picture_clusters.hpp"
#include "chatlens/flat/quote_groups.hpp"
#include "chatlens/flat/sender_column.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;
using py::Text;
using OptBox = std::optional<kc::OcrBox>;

// A line's text; None (or any false value) reads as the empty text.
Text line_text(pyb::handle t) {
  // Truthiness is tested before the type, so 0, an empty list and None all give the empty text,
  // while a true value that is not a str, such as 5, raises a type error in the next step.
  if (t.is_none() || !pyb::bool_(pyb::reinterpret_borrow<pyb::object>(t))) return Text();
  if (!pyb::isinstance<pyb::str>(t)) throw pyb::type_error("a line text must be str or None");
  return t.cast<Text>();
}

// Checks shape before the callers index into the value. Lists pass as well as tuples; the
// description in `what` goes into the error so that the user sees which argument was malformed.
pyb::sequence items_of(pyb::handle seq, std::size_t n, const char* what) {
  // A str is itself a Python sequence, so without the second test "abc" would pass as a row of
  // three values.
  if (!pyb::isinstance<pyb::sequence>(seq) || pyb::isinstance<pyb::str>(seq))
    throw pyb::type_error(std::string(what) + " must be a tuple");
  auto s = pyb::reinterpret_borrow<pyb::sequence>(seq);
  if (s.size() != n)
    throw pyb::value_error(std::string(what) + " must hold " + std::to_string(n) + " values, not " +
                           std::to_string(s.size()));
  return s;
}

// Reads rows in the caller's order, and None as no rows. One malformed row raises and drops the
// whole call, so the line passes do not run on part of the input.
kc::ContentRows load_rows(pyb::handle rows) {
  kc::ContentRows out;
  if (rows.is_none()) return out;
  for (pyb::handle h : pyb::iter(rows)) {
    pyb::sequence r = items_of(h, 3, "a content row (box, text, role)");
    // The text goes through line_text and may be None; the role is cast directly and has no such
    // fallback.
    out.emplace_back(load_ocr_box(r[0]), line_text(r[1]), r[2].cast<Text>());
  }
  return out;
}

// The two-value counterpart of load_rows, with the same treatment of None, bad shapes and missing
// texts but no role.
kc::ImageTexts load_image_texts(pyb::handle texts) {
  kc::ImageTexts out;
  if (texts.is_none()) return out;
  for (pyb::handle h : pyb::iter(texts)) {
    pyb::sequence p = items_of(h, 2, "a picture text (box, text)");
    out.emplace_back(load_ocr_box(p[0]), line_text(p[1]));
  }
  return out;
}

// The reverse of load_rows, with the same field order, so a row returned by one pass can be handed
// to the next. The tuple and its box are built from the C++ values, so callers should compare by
// value and not by identity.
pyb::tuple row_object(const kc::ContentRow& r) {
  return pyb::make_tuple(make_ocr_box(kc::row_box(r)), pyb::cast(kc::row_text(r)), pyb::cast(kc::row_role(r)));
}

pyb::list rows_object(const kc::ContentRows& rows) {
  pyb::list out;
  for (const kc::ContentRow& r : rows) out.append(row_object(r));
  return out;
}

pyb::list image_texts_object(const kc::ImageTexts& texts) {
  pyb::list out;
  for (const kc::ImageText& p : texts) out.append(pyb::make_tuple(make_ocr_box(p.first), pyb::cast(p.second)));
  return out;
}

// Fixes the order of the pair that both partition passes return: remaining content rows first,
// then picture texts.
pyb::tuple partition_object(const std::pair<kc::ContentRows, kc::ImageTexts>& result) {
  return pyb::make_tuple(rows_object(result.first), image_texts_object(result.second));
}

// A row's text: an OcrBox's `text`, else the element at position 1.
std::vector<Text> row_texts(pyb::handle rows) {
  std::vector<Text> out;
  if (rows.is_none()) return out;
  // Looked up on the Python side so that isinstance can tell a bare box from a row tuple. One list
  // may mix the two.
  pyb::object box_type = pyb::module_::import("kestrix.chatlens").attr("OcrBox");
  for (pyb::handle r : pyb::iter(rows)) {
    // Position 1 is the text both in a (box, text, role) row and in a (box, text) pair, so this
    // reader takes either without checking the length.
    pyb::object t = pyb::isinstance(r, box_type) ? pyb::object(r.attr("text"))
                                                 : pyb::object(pyb::reinterpret_borrow<pyb::object>(r)[pyb::int_(1)]);
    out.push_back(line_text(t));
  }
  return out;
}

// For callers that already hold bare texts. None entries become empty texts and keep their place,
// so the result is as long as the input.
std::vector<Text> texts_of(pyb::handle texts) {
  std::vector<Text> out;
  if (texts.is_none()) return out;
  for (pyb::handle t : pyb::iter(texts)) out.push_back(line_text(t));
  return out;
}

// (width, height) of a size that may be None or empty; a missing height is 0.
std::optional<IPoint> size_of(pyb::handle size) {
  // Absent is told apart from zero: None or an empty size gives no value, while (0, 0) is a true
  // Python tuple and gives a point of zeros.
  if (size.is_none() || !pyb::bool_(pyb::reinterpret_borrow<pyb::object>(size))) return std::nullopt;
  pyb::sequence s = pyb::reinterpret_borrow<pyb::sequence>(size);
  // Numbers are converted as Python's int() does, so (800.9,) gives width 800 and height 0.
  return IPoint{pyb::int_(s[0]).cast<int>(), s.size() > 1 ? pyb::int_(s[1]).cast<int>() : 0};
}

// Expects at least two elements; a shorter pair raises from the indexing. Fractions are cut toward
// zero by the int conversion, as in size_of.
IPoint int_pair(pyb::handle pair) {
  pyb::sequence s = pyb::reinterpret_borrow<pyb::sequence>(pair);
  return IPoint{pyb::int_(s[0]).cast<int>(), pyb::int_(s[1]).cast<int>()};
}

// The caller's very list when no line moved.
pyb::object boxes_to_local(pyb::object boxes, pyb::handle origin, pyb::handle image_size) {
  // Python boxes are loaded once and kept as `given`, which serves as the input and as the
  // reference for the comparison below.
  const kc::Boxes given = load_boxes(boxes).boxes;
  const std::optional<IPoint> size = size_of(image_size);
  // The origin is read only when there are boxes and a size, so a caller without a size may pass
  // an origin that is not a pair, such as None.
  const kc::Boxes local = given.empty() || !size ? given : kc::flat_ocr_boxes_to_local(given, int_pair(origin), size);
  // Compared by value. If one box moved, the whole list is rebuilt with new box objects, including
  // those that did not move; if none did, the caller can see it by testing identity.
  if (local == given) return boxes;
  pyb::list out;
  for (const kc::OcrBox& b : local) out.append(make_ocr_box(b));
  return out;
}

// Tests on single boxes are bound directly, as their arguments convert by themselves. Lambdas and
// helpers stand where an argument may be None or where a list of Python boxes has to be loaded
// first.
void bind_coordinates_and_lines(ImplTable& t) {
  t.def("_flat_ocr_is_at_sender_text", loose(&kc::flat_ocr_is_at_sender_text));
  t.def("_flat_ocr_normalize_sender", loose(&kc::flat_ocr_normalize_sender));
  // A missing width or origin reads as 0.0, so the centre test is still called and decides what a
  // zero width means.
  t.def("_flat_ocr_is_absolute_center", [](const kc::OcrBox& b, std::optional<double> img_w, double max_ratio,
                                           double max_px, std::optional<double> x_origin) {
    return kc::flat_ocr_is_absolute_center(b, img_w.value_or(0.0), max_ratio, max_px, x_origin.value_or(0.0));
  });
  t.def("_flat_ocr_boxes_to_local", &boxes_to_local);
  t.def("_flat_ocr_box_height", &kc::flat_ocr_box_height);
  t.def("_flat_ocr_is_tiny_body_box", &kc::flat_ocr_is_tiny_body_box);
  t.def("_flat_ocr_is_left_bubble_text", &kc::flat_ocr_is_left_bubble_text);
  t.def("_flat_ocr_is_line_continuation", &kc::flat_ocr_is_line_continuation);
}

// The two groups here want different input. The row-text and file-card tests need just the texts
// and take bare boxes or tuples through row_texts; the far-right and picture-cluster tests need
// positions and insist on full (box, text, role) rows.
void bind_file_cards_and_pictures(ImplTable& t) {
  t.def("_flat_ocr_is_file_icon_token", loose(&kc::flat_ocr_is_file_icon_token));
  t.def("_flat_ocr_row_texts", [](pyb::handle rows) { return kc::flat_ocr_row_texts(row_texts(rows)); });
  t.def("_flat_ocr_rows_look_like_file_card",
        [](pyb::handle rows) { return kc::flat_ocr_rows_look_like_file_card(row_texts(rows)); });
  t.def("_flat_ocr_join_file_card_texts",
        [](pyb::handle texts) { return kc::flat_ocr_join_file_card_texts(texts_of(texts)); });
  t.def("_flat_ocr_boxes_are_scattered",
        [](pyb::handle boxes) { return kc::flat_ocr_boxes_are_scattered(load_boxes(boxes).boxes); });
  t.def("_flat_ocr_rows_far_right_of_sender", [](const OptBox& sender_box, pyb::handle rows) {
    return kc::flat_ocr_rows_far_right_of_sender(sender_box, load_rows(rows));
  });
  // The next bound stays optional on the way in, so the cluster test can tell a last group with
  // nothing below it from one with a bound at 0.
  t.def("_flat_ocr_cluster_is_image", [](const OptBox& sender_box, pyb::handle rows, std::optional<double> next_bound_y) {
    return kc::flat_ocr_cluster_is_image(sender_box, load_rows(rows), next_bound_y);
  });
  t.def("_flat_ocr_box_center_in_rect", &kc::flat_ocr_box_center_in_rect);
  t.def("_flat_ocr_estimate_image_local_rect", [](const OptBox& sender_box, pyb::handle image_texts, double img_w) {
    return kc::flat_ocr_estimate_image_local_rect(sender_box, load_image_texts(image_texts), img_w);
  });
}

// Both list passes return a pair of lists, so text that moves from content to picture can be
// followed from one list to the other. The two tests below them judge a single box and return its
// verdict alone.
void bind_partition(ImplTable& t) {
  // Contents and picture texts are read into C++ values first, so the caller's two lists stay
  // unchanged and the result has to be taken from the returned pair.
  t.def("_flat_ocr_absorb_text_inside_image",
        [](pyb::handle contents, pyb::handle image_texts, const OptBox& sender_box, double img_w) {
          return partition_object(kc::flat_ocr_absorb_text_inside_image(load_rows(contents),
                                                                        load_image_texts(image_texts), sender_box, img_w));
        });
  t.def("_flat_ocr_partition_left_contents",
        [](const OptBox& sender_box, pyb::handle contents, std::optional<double> next_bound_y) {
          return partition_object(kc::flat_ocr_partition_left_contents(sender_box, load_rows(contents), next_bound_y));
        });
  t.def("_flat_ocr_is_image_scrap", [](const kc::OcrBox& b, const std::optional<Text>& text, const OptBox& sender_box) {
    return kc::flat_ocr_is_image_scrap(b, text.value_or(Text()), sender_box);
  });
  // Both neighbouring boxes may be None, for a line with no sender above it or no earlier content.
  // They stay optional, while a missing text becomes the empty text.
  t.def("_flat_ocr_content_too_far_or_tiny", [](const kc::OcrBox& b, const OptBox& sender_box, bool allow_continuation,
                                                  const std::optional<Text>& text, const OptBox& prev_content_box) {
    return kc::flat_ocr_content_too_far_or_tiny(b, sender_box, allow_continuation, text.value_or(Text()),
                                                prev_content_box);
  });
}

void bind_senders_and_voice(ImplTable& t) {
  t.def("_flat_ocr_reject_as_sender", loose(&kc::flat_ocr_reject_as_sender));
  t.def("_flat_ocr_is_sender_candidate", loose(&kc::flat_ocr_is_sender_candidate));
  t.def("_flat_ocr_split_glued_sender_body", loose(&kc::flat_ocr_split_glued_sender_body));
  // The column estimate needs the whole list of boxes. Its result is the kind of value that the
  // nickname test below takes as left_x, so callers estimate once and then test line by line.
  t.def("_flat_ocr_estimate_left_col_x", [](pyb::handle boxes, double tol) {
    return kc::flat_ocr_estimate_left_col_x(load_boxes(boxes).boxes, tol);
  });
  t.def("_flat_ocr_is_left_nickname", [](const std::optional<Text>& text, double x1, double left_x, double tol) {
    return kc::flat_ocr_is_left_nickname(text.value_or(Text()), x1, left_x, tol);
  });
  t.def("_flat_ocr_is_voice_meta", loose(&kc::flat_ocr_is_voice_meta));
}

// Author-line tests work on text alone, whereas the group formatter and the merge take full rows,
// since the result needs a box as well.
void bind_quotes_and_merge(ImplTable& t) {
  t.def("_flat_ocr_is_quote_author_line", loose(&kc::flat_ocr_is_quote_author_line));
  t.def("_flat_ocr_bad_quote_author", loose(&kc::flat_ocr_bad_quote_author));
  t.def("_flat_ocr_parse_quote_author_line", loose(&kc::flat_ocr_parse_quote_author_line));
  t.def("_flat_ocr_union_boxes", [](pyb::handle boxes, const Text& text, double score) {
    return kc::flat_ocr_union_boxes(load_boxes(boxes).boxes, text, score);
  });
  // A group of rows goes in and a single row comes out, so a caller replaces the whole group with
  // the returned tuple.
  t.def("_flat_ocr_format_quote_group",
        [](pyb::handle group) { return row_object(kc::flat_ocr_format_quote_group(load_rows(group))); });
  // Input and output have the same row shape, but the count may differ, so indexes into the old
  // list do not carry over.
  t.def("_flat_ocr_merge_content_rows",
        [](pyb::handle rows) { return rows_object(kc::flat_ocr_merge_content_rows(load_rows(rows))); });
}

// None of these takes a list of Python boxes or rows, so no loader is needed and the C++ functions
// are bound as they are.
void bind_band_decisions(ImplTable& t) {
  t.def("_flat_ocr_should_refine", &kc::flat_ocr_should_refine);
  t.def("_fix_at_mention_ocr_order", loose(&kc::fix_at_mention_ocr_order));
  t.def("_flat_ocr_prefer_refined", loose(&kc::flat_ocr_prefer_refined));
  t.def("_flat_ocr_band_pick", &kc::flat_ocr_band_pick);
}

}  // namespace

// The groups register different names, so none replaces a binding of another. A new pass belongs
// in the group whose argument shapes it shares.
void bind_flat_passes(ImplTable& t) {
  bind_coordinates_and_lines(t);
  bind_file_cards_and_pictures(t);
  bind_partition(t);
  bind_senders_and_voice(t);
  bind_quotes_and_merge(t);
  bind_band_decisions(t);
}

}  // namespace kx::bind::chatlens
