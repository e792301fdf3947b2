/*
 * Judges by geometry whether body rows are bubble text or print on a picture, and estimates the
 * picture's rectangle. The cluster test combines the other checks: file cards are ruled out first,
 * then far-right or scattered rows count as a picture. Only a single row with a known nickname
 * goes on to the finer tests of gap, size and length.
 */
#include "chatlens/borrowed/_flat_ocr_picture_clusters.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chatlens/borrowed/_flat_ocr_is_line_continuation.hpp"
#include "chatlens/borrowed/_flat_ocr_is_tiny_body_box.hpp"
#include "chatlens/borrowed/_flat_ocr_rows_look_like_file_card.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

std::vector<Text> stripped_texts(const Boxes& boxes) {
  std::vector<Text> out;
  for (const OcrBox& b : boxes) {
    Text t = py::strip(b.text);
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

}  // namespace

bool flat_ocr_rows_far_right_of_sender(const std::optional<OcrBox>& sender_box, const ContentRows& rows) {
  if (!sender_box || rows.empty()) return false;
  // The smallest offset decides, so one message row near the nickname is enough to make the answer
  // false.
  std::optional<double> least;
  for (const ContentRow& r : rows)
    if (is_message_role(std::get<2>(r))) {
      const double off = std::get<0>(r).x1 - sender_box->x1;
      least = least ? std::min(*least, off) : off;
    }
  return least && *least >= k::FLAT_OCR_IMAGE_OCR_X_OFF;
}

bool flat_ocr_boxes_are_scattered(const Boxes& boxes) {
  if (boxes.size() <= 1) return false;
  if (flat_ocr_rows_look_like_file_card(stripped_texts(boxes))) return false;
  // Neighbours are compared from top to bottom, so a sorted copy is used and the caller's order is
  // left alone.
  Boxes ordered = boxes;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const OcrBox& a, const OcrBox& b) { return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1; });
  const double pairs = static_cast<double>(ordered.size() - 1);
  double score = 0.0;
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    const OcrBox& above = ordered[i - 1];
    const OcrBox& below = ordered[i];
    if (flat_ocr_is_line_continuation(above, below, 28.0)) continue;
    const double gap = below.y1 - above.y2, jump = std::abs(below.x1 - above.x1);
    // A large break scores 1 and a mild one 0.5; a continuation scores nothing.
    if (gap > k::FLAT_OCR_SCATTER_GAP || jump > k::FLAT_OCR_SCATTER_X_JUMP || (gap > 22.0 && jump > 40.0))
      score += 1.0;
    else
      score += 0.5;
  }
  // Three boxes make two pairs and need a score of 1, so one large break suffices; five boxes need
  // 2. Two boxes with a mild break stay below the minimum of 1.
  return score >= std::max(1.0, pairs * 0.5);
}

bool flat_ocr_cluster_is_image(const std::optional<OcrBox>& sender_box, const ContentRows& rows,
                               std::optional<double> next_bound_y) {
  ContentRows body;
  for (const ContentRow& r : rows)
    if (is_message_role(std::get<2>(r))) body.push_back(r);
  if (body.empty()) return false;
  if (flat_ocr_rows_look_like_file_card(content_row_texts(body))) return false;
  if (flat_ocr_rows_far_right_of_sender(sender_box, body)) return true;
  Boxes boxes;
  for (const ContentRow& r : body) boxes.push_back(std::get<0>(r));
  if (flat_ocr_boxes_are_scattered(boxes)) return true;
  if (body.size() != 1 || !sender_box) return false;
  const OcrBox& b = boxes.front();
  const Text t = py::strip(std::get<1>(body.front()));
  const double gap = b.y1 - sender_box->y2, dx = b.x1 - sender_box->x1;
  // File names are excused before the length tests, as a short one would otherwise pass for
  // picture print.
  if (k::FILE_EXT_RE.found_in(t) || looks_like_filename(t)) return false;
  const bool tiny = flat_ocr_is_tiny_body_box(b, sender_box);
  // A line of normal size close under the nickname is bubble text whatever its length.
  if (gap < k::FLAT_OCR_SENDER_TEXT_MAX_GAP && dx <= k::FLAT_OCR_LEFT_BODY_X_OFF_MAX && !tiny) return false;
  if (t.size() <= 12 && (gap >= 28.0 || tiny)) return true;
  if (next_bound_y) {
    const double span = *next_bound_y - sender_box->y2;
    const double height = std::max(1.0, b.y2 - b.y1);
    // A short line alone in a tall space suggests a picture: with a span of 100, a height of 20 is
    // below 35 and passes.
    if (span >= 90.0 && span * 0.35 > height && t.size() <= 20) return true;
  }
  return false;
}

// Edges are inclusive, and margin widens the rectangle on each side.
bool flat_ocr_box_center_in_rect(const OcrBox& b, FRect rect, double margin) {
  const double cx = (b.x1 + b.x2) * 0.5, cy = (b.y1 + b.y2) * 0.5;
  return rect.x1 - margin <= cx && cx <= rect.x2 + margin && rect.y1 - margin <= cy && cy <= rect.y2 + margin;
}

// Starts from the union of the text boxes and, given a nickname, widens it, since print may cover
// only part of a picture.
std::optional<FRect> flat_ocr_estimate_image_local_rect(const std::optional<OcrBox>& sender_box,
                                                        const ImageTexts& image_texts, double img_w) {
  if (image_texts.empty()) return std::nullopt;
  const OcrBox& f = image_texts.front().first;
  double x1 = f.x1, y1 = f.y1, x2 = f.x2, y2 = f.y2;
  for (const auto& [b, t] : image_texts) {
    x1 = std::min(x1, b.x1);
    y1 = std::min(y1, b.y1);
    x2 = std::max(x2, b.x2);
    y2 = std::max(y2, b.y2);
  }
  if (sender_box) {
    x1 = std::min(x1, sender_box->x1 + 8.0);
    const int w = static_cast<int>(std::trunc(img_w));
    // A third of the width, held between 80 and 220: 600 gives 200, 900 gives 220 and 150 gives
    // 80.
    const int reach = std::min(220, std::max(80, static_cast<int>(std::floor(w / 3.0))));
    x2 = std::max({x2, sender_box->x1 + reach, x1 + 80.0});
  }
  return FRect{x1 - 12.0, y1 - 8.0, x2 + 12.0, y2 + 8.0};
}

}  // namespace kx::chatlens
