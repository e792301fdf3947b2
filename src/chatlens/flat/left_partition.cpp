/*
 * Decides whether a segment's content rows are the sender's text or print on a posted picture. The
 * partition makes the first split by line continuity and the picture test; the absorbing step
 * estimates a rectangle from the picture texts and moves message rows lying inside it. File-card
 * evidence overrides geometry in both. The two remaining tests judge a single line against the
 * nickname and return false once it counts as left bubble text.
 */
#include "chatlens/flat/left_partition.hpp"

#include "chatlens/flat/body_lines.hpp"
#include "chatlens/flat/file_card_rows.hpp"
#include "chatlens/flat/picture_clusters.hpp"
#include "chatlens/flat/quote_groups.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

constexpr double kPartitionLineGap = 28.0;
constexpr long kTooFarMaxChars = 12;

// Rows with text go to the picture; blank ones are dropped.
void to_picture(const ContentRows& rows, ImageTexts& out) {
  for (const ContentRow& r : rows)
    if (!py::strip(row_text(r)).empty()) out.push_back(ImageText{row_box(r), row_text(r)});
}

ContentRows merged_sorted(ContentRows special, const ContentRows& text_rows) {
  special.insert(special.end(), text_rows.begin(), text_rows.end());
  sort_rows_by_position(special);
  return special;
}

// The rest under the prefix is print when scattered, or when the picture
// test accepts it against the prefix's last line; never a file card.
bool rest_is_picture(const ContentRows& rest, const ContentRow& last_prefix, std::optional<double> next_bound_y) {
  Boxes rest_boxes;
  for (const ContentRow& r : rest) rest_boxes.push_back(row_box(r));
  // The last prefix row stands in for the sender box in the picture test.
  const bool as_picture = flat_ocr_boxes_are_scattered(rest_boxes) ||
                          flat_ocr_cluster_is_image(row_box(last_prefix), rest, next_bound_y);
  return as_picture && !rows_look_like_file_card(rest);
}

bool is_file_like_text(TextView t) {
  return k::FILE_EXT_RE.search(t).has_value() || looks_like_filename(t) || is_file_size_token(t) ||
         flat_ocr_is_file_icon_token(t);
}

}  // namespace

std::pair<ContentRows, ImageTexts> flat_ocr_partition_left_contents(const std::optional<OcrBox>& sender_box,
                                                                       const ContentRows& contents,
                                                                       std::optional<double> next_bound_y) {
  if (contents.empty()) return {};
  ContentRows special, body;
  for (const ContentRow& r : contents) (is_body_role(row_role(r)) ? body : special).push_back(r);
  // Without body rows the input comes back in its own order, unsorted.
  if (body.empty()) return {contents, {}};
  if (rows_look_like_file_card(body)) return {merged_sorted(special, body), {}};
  ImageTexts pictures;
  if (flat_ocr_rows_far_right_of_sender(sender_box, body)) {
    to_picture(body, pictures);
    return {special, pictures};
  }
  // The first row belongs to the prefix unconditionally, so body[split - 1] and prefix.back()
  // exist. Five rows with a break after the third give split 3: three rows of prefix, two of rest.
  // Neighbours are compared in the given order, as the body is not sorted before this.
  std::size_t split = 1;
  while (split < body.size() && flat_ocr_is_line_continuation(row_box(body[split - 1]), row_box(body[split]), kPartitionLineGap))
    ++split;
  const ContentRows prefix(body.begin(), body.begin() + static_cast<long>(split));
  const ContentRows rest(body.begin() + static_cast<long>(split), body.end());
  const bool prefix_is_quote = flat_ocr_is_quote_author_line(py::strip(row_text(prefix.back())));
  // The prefix is bounded by the top of the rest; a body without a break takes the caller's bound.
  const std::optional<double> prefix_bound = rest.empty() ? next_bound_y : std::optional<double>(row_box(rest.front()).y1);
  ContentRows text_rows;
  // A prefix ending in a quote's author line skips both picture tests, so the lines after it stay
  // text. When the prefix is picture print, the rest follows it untested.
  if (!prefix_is_quote && flat_ocr_cluster_is_image(sender_box, prefix, prefix_bound)) {
    to_picture(prefix, pictures);
    to_picture(rest, pictures);
  } else {
    text_rows = prefix;
    if (!rest.empty()) {
      if (!prefix_is_quote && rest_is_picture(rest, prefix.back(), next_bound_y)) to_picture(rest, pictures);
      else text_rows.insert(text_rows.end(), rest.begin(), rest.end());
    }
  }
  return {merged_sorted(special, text_rows), pictures};
}

std::pair<ContentRows, ImageTexts> flat_ocr_absorb_text_inside_image(const ContentRows& contents,
                                                                        const ImageTexts& image_texts,
                                                                        const std::optional<OcrBox>& sender_box,
                                                                        double img_w) {
  const std::optional<FRect> img_rect = flat_ocr_estimate_image_local_rect(sender_box, image_texts, img_w);
  if (!img_rect) return {contents, image_texts};
  std::vector<Text> all_texts = texts_of_rows(image_texts);
  for (const ContentRow& r : contents) all_texts.push_back(row_text(r));
  // Both lists are judged together, because a card's name may stand in one and its size in the
  // other. A match turns the picture texts back into message rows and leaves no picture.
  if (flat_ocr_rows_look_like_file_card(all_texts)) {
    ContentRows rows = contents;
    for (const ImageText& p : image_texts)
      if (!py::strip(p.second).empty()) rows.push_back(ContentRow{p.first, p.second, Text(kRoleMessage)});
    sort_rows_by_position(rows);
    return {rows, {}};
  }
  ContentRows kept;
  ImageTexts imgs = image_texts;
  for (const ContentRow& r : contents) {
    const bool message = is_body_role(row_role(r));
    // This must come before the centre test, or a file name or size inside the rectangle would
    // move to the picture.
    if (message && is_file_like_text(row_text(r))) {
      kept.push_back(r);
    } else if (message && flat_ocr_box_center_in_rect(row_box(r), *img_rect)) {
      // Blank rows inside the picture are dropped. The rectangle stays as first estimated, so
      // texts added here do not widen it for later rows.
      if (!py::strip(row_text(r)).empty()) imgs.push_back(ImageText{row_box(r), row_text(r)});
    } else {
      kept.push_back(r);
    }
  }
  return {kept, imgs};
}

bool flat_ocr_content_too_far_or_tiny(const OcrBox& b, const std::optional<OcrBox>& sender_box,
                                      bool allow_continuation, TextView text,
                                      const std::optional<OcrBox>& prev_content_box) {
  if (!sender_box) return false;
  const Text t = !text.empty() ? Text(text) : b.text;
  if (flat_ocr_is_left_bubble_text(b, sender_box)) return false;
  if (allow_continuation && prev_content_box && flat_ocr_is_line_continuation(*prev_content_box, b)) return false;
  const double x_off = b.x1 - sender_box->x1;
  // With the 72 px offset, a nickname at x 100 and a line at 180 are 80 apart: a line of 12
  // characters gives true, one of 13 false.
  return x_off >= k::FLAT_OCR_IMAGE_OCR_X_OFF && static_cast<long>(py::strip(t).size()) <= kTooFarMaxChars;
}

bool flat_ocr_is_image_scrap(const OcrBox& b, TextView text, const std::optional<OcrBox>& sender_box) {
  const Text t = py::strip(text);
  if (t.empty()) return true;
  if (!sender_box) return false;
  if (flat_ocr_is_left_bubble_text(b, sender_box)) return false;
  // The line is tested as a cluster of one row, with no lower bound.
  return flat_ocr_cluster_is_image(sender_box, ContentRows{ContentRow{b, t, Text(kRoleMessage)}}, std::nullopt);
}

}  // namespace kx::chatlens
