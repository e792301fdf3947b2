/*
 * Divides one sender's rows into rows to keep, returned first, and print on a picture, returned
 * second. Rows without a message role are set aside and always kept. The message rows are tested
 * as a whole for a file card or a far-right picture, then cut into a leading block of continuous
 * lines and a rest that are judged in turn. Kept rows are sorted by position at the end, because
 * setting some aside breaks their order.
 */
#include "chatlens/borrowed/_flat_ocr_partition_left_contents.hpp"

#include <algorithm>

#include "chatlens/borrowed/_flat_ocr_is_line_continuation.hpp"
#include "chatlens/borrowed/_flat_ocr_parse_quote_author_line.hpp"
#include "chatlens/borrowed/_flat_ocr_picture_clusters.hpp"
#include "chatlens/borrowed/_flat_ocr_rows_look_like_file_card.hpp"

namespace kx::chatlens {
namespace {

// Blank rows are dropped here, while the others keep their text unstripped.
void to_img(const ContentRows& rows, ImageTexts& imgs) {
  for (const ContentRow& r : rows)
    if (!py::strip(std::get<1>(r)).empty()) imgs.emplace_back(std::get<0>(r), std::get<1>(r));
}

}  // namespace

std::pair<ContentRows, ImageTexts> flat_ocr_partition_left_contents(const std::optional<OcrBox>& sender_box,
                                                                    const ContentRows& contents,
                                                                    std::optional<double> next_bound_y) {
  if (contents.empty()) return {};
  ContentRows special, body;
  for (const ContentRow& r : contents) (is_message_role(std::get<2>(r)) ? body : special).push_back(r);
  if (body.empty()) return {contents, {}};
  if (flat_ocr_rows_look_like_file_card(content_row_texts(body))) {
    ContentRows merged = special;
    merged.insert(merged.end(), body.begin(), body.end());
    return {sorted_by_position(std::move(merged)), {}};
  }
  ImageTexts imgs;
  if (flat_ocr_rows_far_right_of_sender(sender_box, body)) {
    to_img(body, imgs);
    return {special, imgs};
  }
  // The block grows while each line continues the one before it, with a gap of up to 28 instead of
  // the default 22.
  std::size_t n = 1;
  while (n < body.size() && flat_ocr_is_line_continuation(std::get<0>(body[n - 1]), std::get<0>(body[n]), 28.0)) ++n;
  const ContentRows prefix(body.begin(), body.begin() + static_cast<long>(n));
  const ContentRows rest(body.begin() + static_cast<long>(n), body.end());
  // A block ending in a quote author line is never taken for a picture, and the rest is then kept
  // as the quoted text.
  const bool prefix_is_quote = flat_ocr_parse_quote_author_line(py::strip(std::get<1>(prefix.back()))).has_value();
  // The space below the block ends at the first remaining row, or at the caller's bound when none
  // remains.
  const std::optional<double> prefix_bound = rest.empty() ? next_bound_y : std::optional<double>(std::get<0>(rest.front()).y1);
  ContentRows text_rows;
  if (!prefix_is_quote && flat_ocr_cluster_is_image(sender_box, prefix, prefix_bound)) {
    to_img(prefix, imgs);
    to_img(rest, imgs);
  } else {
    text_rows = prefix;
    if (!rest.empty()) {
      bool rest_as_img = false;
      if (!prefix_is_quote) {
        Boxes rest_boxes;
        for (const ContentRow& r : rest) rest_boxes.push_back(std::get<0>(r));
        // The last line of the block takes the nickname's place as reference, since the rest
        // follows that line.
        rest_as_img = flat_ocr_boxes_are_scattered(rest_boxes) ||
                      flat_ocr_cluster_is_image(std::get<0>(prefix.back()), rest, next_bound_y);
      }
      if (rest_as_img && !flat_ocr_rows_look_like_file_card(content_row_texts(rest)))
        to_img(rest, imgs);
      else
        text_rows.insert(text_rows.end(), rest.begin(), rest.end());
    }
  }
  ContentRows merged = special;
  merged.insert(merged.end(), text_rows.begin(), text_rows.end());
  return {sorted_by_position(std::move(merged)), imgs};
}

}  // namespace kx::chatlens
