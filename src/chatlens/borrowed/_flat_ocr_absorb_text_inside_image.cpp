/*
 * Divides a block's OCR texts between message rows and texts inside a picture, using the picture's
 * estimated rect. Without a rect nothing moves. If all texts together read as a file card, the
 * picture texts become message rows; otherwise message rows centred in the rect join the picture
 * texts.
 */
#include "chatlens/borrowed/_flat_ocr_absorb_text_inside_image.hpp"

#include <algorithm>

#include "chatlens/borrowed/_flat_ocr_is_file_icon_token.hpp"
#include "chatlens/borrowed/_flat_ocr_picture_clusters.hpp"
#include "chatlens/borrowed/_flat_ocr_rows_look_like_file_card.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

bool looks_like_file_piece(const Text& t) {
  return k::FILE_EXT_RE.found_in(t) || looks_like_filename(t) || is_file_size_token(t) || flat_ocr_is_file_icon_token(t);
}

}  // namespace

std::pair<ContentRows, ImageTexts> flat_ocr_absorb_text_inside_image(const ContentRows& contents,
                                                                     const ImageTexts& image_texts,
                                                                     const std::optional<OcrBox>& sender_box,
                                                                     double img_w) {
  const std::optional<FRect> img_rect = flat_ocr_estimate_image_local_rect(sender_box, image_texts, img_w);
  if (!img_rect) return {contents, image_texts};
  std::vector<Text> all_texts;
  for (const auto& [b, t] : image_texts)
    if (!py::strip(t).empty()) all_texts.push_back(py::strip(t));
  for (const ContentRow& r : contents)
    if (!py::strip(std::get<1>(r)).empty()) all_texts.push_back(py::strip(std::get<1>(r)));
  // Decided on the whole block before any row moves, since a file card's texts belong in the
  // message and not in a picture.
  if (flat_ocr_rows_look_like_file_card(all_texts)) {
    ContentRows rows = contents;
    for (const auto& [b, t] : image_texts)
      if (!py::strip(t).empty()) rows.emplace_back(b, t, U"message");
    // The added rows stand at the end, so the list is sorted by position again.
    return {sorted_by_position(std::move(rows)), {}};
  }
  ContentRows kept;
  ImageTexts imgs = image_texts;
  for (const ContentRow& r : contents) {
    const auto& [b, t, role] = r;
    // Tested before the rect, so a file name or size inside the picture area stays a message row.
    if (is_message_role(role) && looks_like_file_piece(t)) {
      kept.push_back(r);
    } else if (is_message_role(role) && flat_ocr_box_center_in_rect(b, *img_rect)) {
      // A blank message row inside the rect is dropped from both lists.
      if (!py::strip(t).empty()) imgs.emplace_back(b, t);
    } else {
      // Rows with another role stay even when they lie inside the rect.
      kept.push_back(r);
    }
  }
  return {kept, imgs};
}

}  // namespace kx::chatlens
