#include "chatlens/lists/media_blocks.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/bubbles/block_drawing.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/lists/picture_lines.hpp"
#include "chatlens/media/badges_below.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/pixels/background_parts.hpp"
#include "chatlens/pixels/faint_frames.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kPartOfPictureShare = 0.55;  // a block this small inside a picture is part of it
constexpr double kRepeatedBlockIou = 0.45;
// The most of a block above a picture that a row of text over it takes, in
// the row's heights.
constexpr double kRowOverPictureShare = 1.5;
// A block with at least this share of its area inside a faint picture's
// frame is a part of that picture.
constexpr double kPartOfFrameShare = 0.5;
// A picture drawn on the background is taken over the picture blocks
// inside it where they are at least this many (the pieces of one drawing).
constexpr std::ptrdiff_t kMinPieces = 2;

// The indices of `subset` (an in-order selection of `hit`'s boxes) in `boxes`.
BoxIndices indices_of_selection(const BoxIndices& hit, const Boxes& boxes, const Boxes& subset) {
  BoxIndices out;
  std::size_t j = 0;
  for (const OcrBox& s : subset) {
    while (j < hit.size() && !(boxes[hit[j]] == s)) ++j;
    if (j == hit.size()) break;
    out.push_back(hit[j++]);
  }
  return out;
}

// `used` and the indices of `frame_lines` (lines of `boxes` among `hit`),
// in the order of `hit`.
BoxIndices with_video_frame_lines(const BoxIndices& used, const BoxIndices& hit, const Boxes& boxes,
                                  const Boxes& frame_lines) {
  BoxIndices out;
  for (int i : hit)
    if (std::find(used.begin(), used.end(), i) != used.end() ||
        std::find(frame_lines.begin(), frame_lines.end(), boxes[i]) != frame_lines.end())
      out.push_back(i);
  return out;
}

bool small_part_of_picture(IRect rect, const std::vector<IRect>& image_like) {
  const int area = bbox_area(rect);
  return std::any_of(image_like.begin(), image_like.end(), [&](const IRect& parent) {
    return rect_contains(to_frect(parent), to_frect(rect)) && area < bbox_area(parent) * kPartOfPictureShare;
  });
}

bool repeats_covered(IRect rect, const std::vector<MediaBlock>& taken, double min_iou) {
  return std::any_of(taken.begin(), taken.end(),
                     [&](const MediaBlock& c) { return rect_iou_t(to_frect(rect), to_frect(c.rect)) >= min_iou; });
}

// A picture of print whose block came out short of it (the colour mask of
// a light page breaks on its lines of print): grown up and down over the
// rows of its columns that are not the background, up to a picture's
// height.
IRect rest_of_printed_picture(const cv::Mat& bgr, IRect rect, int max_h) {
  const cv::Rect grown =
      grown_to_own_rows(bgr, page_look(), cv::Rect(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1), max_h);
  return {rect.x1, grown.y, rect.x2, grown.y + grown.height};
}

// The block and its lines; a block that holds none, joined with the
// nearest caption centred under it (picture_lines.hpp) where there is one.
std::pair<IRect, Boxes> block_with_caption(const cv::Mat& bgr, const Boxes& boxes, IRect rect) {
  Boxes inside = boxes_in_rect(boxes, rect);
  if (!inside.empty()) return {rect, std::move(inside)};
  const OcrBox* nearest = nullptr;
  for (const OcrBox& b : boxes)
    if (is_centred_caption(bgr, rect, b) && (!nearest || b.y1 < nearest->y1)) nearest = &b;
  if (!nearest) return {rect, {}};
  return {picture_grown_over(rect, *nearest), {*nearest}};
}

bool overlap(IRect a, IRect b) {
  return std::min(a.x2, b.x2) > std::max(a.x1, b.x1) && std::min(a.y2, b.y2) > std::max(a.y1, b.y1);
}

// The block at `rect` as a picture or video, when it reads as one.  A block
// drawn straight on the background (`drawn_on_background`) counts only
// where the engine read no line on it and it holds no quote panel (a quote
// bubble whose lines the engine missed), and reads as a picture even where
// it shows less spread than a photo (a flat colour, a sticker's figure).
std::optional<MediaBlock> media_block(const cv::Mat& bgr, const Boxes& boxes, int img_w, int img_h, IRect rect,
                                      const std::vector<IRect>& image_like, const std::vector<MediaBlock>& taken,
                                      bool drawn_on_background) {
  if (small_part_of_picture(rect, image_like)) return std::nullopt;
  if (repeats_covered(rect, taken, kRepeatedBlockIou)) return std::nullopt;
  // A sticker or card whose word stands centred under its drawing keeps
  // its word: the block is not cut short of the line, and holds it even
  // where it is drawn on the background; a block that holds no line is
  // judged with the caption centred under it (a figure drawn on the
  // background, its word apart from it).
  const auto [judged, lines] = block_with_caption(bgr, boxes, rect);
  const bool drawing_over_print = shows_drawing_over_print(bgr, judged, lines, drawn_on_background);
  if (drawing_over_print)
    rect = judged;
  else if (!is_badged_frame(rect, boxes_in_rect(boxes, rect), bgr))
    rect = trim_media_rect_before_text_ocr(rect, boxes, img_w);
  BoxIndices hit_ids = boxes_in_rect_indices(boxes, to_frect(rect));
  if (drawn_on_background && !drawing_over_print && (!hit_ids.empty() || rect_holds_quote_part(bgr, rect, {})))
    return std::nullopt;
  Boxes hit;
  for (int i : hit_ids) hit.push_back(boxes[i]);
  PseudoItem it = classify_media_block(rect, hit, bgr, img_w);
  if (drawn_on_background && it.kind != U"image" && it.kind != U"video") it = picture_block_item(rect, bgr, img_w);
  if (is_printed_picture(it)) {
    rect = rest_of_printed_picture(bgr, rect, max_chat_image_height(img_h));
    hit_ids = boxes_in_rect_indices(boxes, to_frect(rect));
  }
  if (it.kind != U"image" && it.kind != U"video") return std::nullopt;
  // A drawing over its word is a picture of print: the word is its own, no
  // later pass reads it as a message.
  if (drawing_over_print && it.kind == U"image" && !hit_ids.empty())
    it.extras.set("detector", Text(kPrintedPictureDetector));
  BoxIndices used = is_printed_picture(it)
                        ? hit_ids
                        : indices_of_selection(hit_ids, boxes, ocr_boxes_to_mark_used_in_shown_media(hit, rect, bgr));
  if (it.kind == U"video" || is_badged_frame(rect, hit, bgr))
    used = with_video_frame_lines(used, hit_ids, boxes, video_frame_lines(hit, rect, bgr));
  return MediaBlock{std::move(it), rect, std::move(used)};
}

// The videos among the parts of the block at `rect` that bands of the
// background part (pixels/background_parts.hpp), each judged on its own,
// where one of them is a video and every other part a bubble (it holds a
// line on a message fill): two thumbnails of a run, or a thumbnail and the
// bubble right over or under it, that closed into one block across the
// narrow gap between them.  None otherwise (a picture among the parts, a
// light frame whose pale rules part it): the block is judged whole.
std::vector<MediaBlock> parted_blocks_with_a_video(const cv::Mat& bgr, const Boxes& boxes, int img_w, int img_h,
                                                   IRect rect, const std::vector<IRect>& image_like,
                                                   const std::vector<MediaBlock>& taken) {
  const std::vector<cv::Rect> parts =
      parts_between_background_rows(bgr, page_look(), cv::Rect(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1));
  if (parts.size() < 2) return {};
  // The block itself is no picture that its parts are small parts of.
  std::vector<IRect> others;
  std::copy_if(image_like.begin(), image_like.end(), std::back_inserter(others),
               [&](IRect r) { return !rect_contains(to_frect(r), to_frect(rect)); });
  std::vector<MediaBlock> out;
  for (const cv::Rect& p : parts) {
    const IRect part{p.x, p.y, p.x + p.width, p.y + p.height};
    auto block = media_block(bgr, boxes, img_w, img_h, part, others, taken, false);
    if (block && block->item.kind == U"video")
      out.push_back(std::move(*block));
    else if (block || !any_line_on_message_fill(bgr, boxes_in_rect(boxes, part)))
      return {};
  }
  return out;
}

// Is `block` the picture at `picture` with a single row of text over it:
// all of the block's lines on one row above the picture, and no more of
// the block above the picture than that row's height and half again?
bool is_row_over_picture(const Boxes& boxes, IRect block, IRect picture) {
  const BoxIndices hit = boxes_in_rect_indices(boxes, to_frect(block));
  if (hit.empty()) return false;
  double top = boxes[hit.front()].y1, bottom = boxes[hit.front()].y2;
  for (int i : hit) {
    const OcrBox& b = boxes[i];
    if (b.cy() >= picture.y1) return false;
    top = std::max(top, b.y1);  // the row: the band all of its boxes share
    bottom = std::min(bottom, b.y2);
  }
  return bottom > top && picture.y1 - block.y1 <= kRowOverPictureShare * (bottom - top);
}

// Does the block at `rect` hold the line `line` and, of all lines, only
// durations (a thumbnail's badge alone)?
bool holds_badge_alone(IRect rect, const Boxes& boxes, int line) {
  const BoxIndices inside = boxes_in_rect_indices(boxes, to_frect(rect));
  return std::find(inside.begin(), inside.end(), line) != inside.end() &&
         std::all_of(inside.begin(), inside.end(), [&](int i) { return is_media_duration_text(boxes[i].text); });
}

// Is line `line` taken by a block?
bool takes_line(const std::vector<MediaBlock>& blocks, int line) {
  return std::any_of(blocks.begin(), blocks.end(), [&](const MediaBlock& m) {
    return std::find(m.used.begin(), m.used.end(), line) != m.used.end();
  });
}

// The thumbnail `m` grown down over the badge `line` below it: a video
// named by the badge, its frame's bottom under the badge.
void take_badge_below(MediaBlock& m, const Boxes& boxes, int line) {
  m.rect.y2 = frame_bottom_under_badge(m.rect, boxes[line]);
  m.item = video_item_from(m.item, media_duration_form(boxes[line].text));
  m.used.push_back(line);
}

// The thumbnails whose badge stands below their block (the frame's lower
// part merged with the background): each grown over its badge, and over
// the block that holds that badge alone, which goes.
void join_badges_below(std::vector<MediaBlock>& blocks, const cv::Mat& bgr, const Boxes& boxes) {
  for (std::size_t mi = 0; mi < blocks.size(); ++mi) {
    if (blocks[mi].item.kind == U"video" && py::contains(blocks[mi].item.name, U":")) continue;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      if (!is_badge_below(bgr, blocks[mi].rect, boxes[i])) continue;
      const auto piece = std::find_if(blocks.begin(), blocks.end(), [&](const MediaBlock& m) {
        return &m != &blocks[mi] && m.rect.y1 >= blocks[mi].rect.y2 - 1 && holds_badge_alone(m.rect, boxes, i);
      });
      if (piece == blocks.end() && takes_line(blocks, i)) continue;
      if (piece != blocks.end()) {
        blocks[mi].rect.y2 = std::max(blocks[mi].rect.y2, piece->rect.y2);
        blocks[mi].used.insert(blocks[mi].used.end(), piece->used.begin(), piece->used.end());
        const auto at = static_cast<std::size_t>(piece - blocks.begin());
        blocks.erase(piece);
        if (at < mi) --mi;
      }
      take_badge_below(blocks[mi], boxes, i);
      break;
    }
  }
}

bool centre_in_another_block(const OcrBox& b, const MediaBlock& own, const std::vector<MediaBlock>& blocks) {
  return std::any_of(blocks.begin(), blocks.end(), [&](const MediaBlock& m) {
    return &m != &own && m.rect.x1 <= b.cx() && b.cx() <= m.rect.x2 && m.rect.y1 <= b.cy() && b.cy() <= m.rect.y2;
  });
}

// Each picture takes the lines of its print that its block stopped short of
// (picture_lines.hpp), grown over each in turn; one that took some holds
// its own print, whose lines no later pass reads as a message.
void take_lines_beside_pictures(const cv::Mat& bgr, const Boxes& boxes, std::vector<MediaBlock>& blocks) {
  for (MediaBlock& block : blocks) {
    if (block.item.kind != U"image") continue;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < boxes.size() && !grew; ++i) {
        if (takes_line(blocks, static_cast<int>(i)) || centre_in_another_block(boxes[i], block, blocks)) continue;
        if (!line_belongs_to_picture(bgr, block.rect, boxes[i])) continue;
        block.rect = picture_grown_over(block.rect, boxes[i]);
        block.used.push_back(static_cast<int>(i));
        block.item.extras.set(kPrintBesideKey, true);
        grew = true;
      }
    }
  }
}

// The light pictures whose ground all but fades into the background
// (pixels/faint_frames.hpp), each taken whole: the blocks mostly inside
// its frame are parts of it (the panels of a light app's screen, the marks
// of a chart) and go.  A frame that a line the engine read reaches into
// (but for a row over it: a nickname row whose box reaches into its top)
// or that a block reaches out of is no such picture.
void take_faint_pictures(std::vector<MediaBlock>& blocks, const cv::Mat& bgr, const Boxes& boxes, int img_w) {
  for (const IRect& frame : faint_picture_frames(bgr, page_look())) {
    if (std::any_of(boxes.begin(), boxes.end(), [&](const OcrBox& b) {
          const IRect line = box_pixels(b);
          return intersection_area(line, frame) > 0 && b.cy() >= frame.y1;
        }))
      continue;
    const auto part = [&](const MediaBlock& m) {
      return intersection_area(m.rect, frame) >= kPartOfFrameShare * bbox_area(m.rect);
    };
    if (std::any_of(blocks.begin(), blocks.end(),
                    [&](const MediaBlock& m) { return overlap(m.rect, frame) && !part(m); }))
      continue;
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), part), blocks.end());
    blocks.push_back(MediaBlock{picture_block_item(frame, bgr, img_w), frame, {}});
  }
}

}  // namespace

std::vector<MediaBlock> find_media_blocks(const cv::Mat& bgr, const Boxes& boxes, int img_w, int img_h,
                                          const std::vector<IRect>& image_like) {
  std::vector<MediaBlock> out;
  if (bgr.empty()) return out;
  const int max_blob_h = max_message_blob_height(img_h);
  const int max_image_h = max_chat_image_height(img_h);
  std::vector<FRect> image_like_f;
  for (const IRect& r : image_like) image_like_f.push_back(to_frect(r));
  const auto take = [&](IRect rect, bool drawn_on_background) {
    if (auto block = media_block(bgr, boxes, img_w, img_h, rect, image_like, out, drawn_on_background))
      out.push_back(std::move(*block));
  };
  std::vector<IRect> blocks_with_lines;
  for (const IRect& rect : detect_message_blobs(bgr)) {
    if (!allowed_blob_height(to_frect(rect), max_blob_h, max_image_h, image_like_f)) continue;
    if (!boxes_in_rect_indices(boxes, to_frect(rect)).empty()) blocks_with_lines.push_back(rect);
    std::vector<MediaBlock> parts = parted_blocks_with_a_video(bgr, boxes, img_w, img_h, rect, image_like, out);
    if (parts.empty())
      take(rect, false);
    else
      std::move(parts.begin(), parts.end(), std::back_inserter(out));
  }
  // Then the pictures drawn straight on the background that no block gave.
  // One that overlaps a block holding lines is part of that block, which
  // the lines and the classifier decide (a photo band under a light sheet
  // of print): a picture drawn on the background holds no line.  A block
  // that is the picture and a single row of text right over it (a nickname
  // row whose ink closed into one blob with the picture) holds none of the
  // picture's.
  // A picture drawn there whose flat inside parted the blocks into pieces
  // (a light shape's halves) is taken whole, its pieces going.
  for (const IRect& rect : pictures_drawn_on_background(bgr)) {
    if (std::any_of(blocks_with_lines.begin(), blocks_with_lines.end(),
                    [&](IRect b) { return overlap(rect, b) && !is_row_over_picture(boxes, b, rect); }))
      continue;
    const auto piece = [&](const MediaBlock& m) {
      return m.item.kind == U"image" && m.used.empty() &&
             intersection_area(m.rect, rect) >= kPartOfFrameShare * bbox_area(m.rect);
    };
    const auto overlapping = std::count_if(out.begin(), out.end(), [&](const MediaBlock& m) { return overlap(rect, m.rect); });
    const auto pieces = std::count_if(out.begin(), out.end(), piece);
    if (overlapping > 0 && (pieces < kMinPieces || pieces < overlapping)) continue;
    std::vector<MediaBlock> kept;
    if (pieces > 0) {
      kept = out;
      out.erase(std::remove_if(out.begin(), out.end(), piece), out.end());
    }
    const std::size_t before = out.size();
    take(rect, true);
    if (out.size() == before && !kept.empty()) out = std::move(kept);
  }
  // Then the figures drawn on the background in a bubble's white or a
  // pale colour, which no fill tells from a bubble: those that show a
  // drawing over the word centred under them.
  for (const IRect& rect : pale_blocks_on_background(bgr)) {
    if (std::any_of(out.begin(), out.end(), [&](const MediaBlock& m) { return overlap(rect, m.rect); })) continue;
    const auto [judged, lines] = block_with_caption(bgr, boxes, rect);
    if (shows_drawing_over_print(bgr, judged, lines, true)) take(rect, true);
  }
  take_faint_pictures(out, bgr, boxes, img_w);
  join_badges_below(out, bgr, boxes);
  take_lines_beside_pictures(bgr, boxes, out);
  return out;
}

}  // namespace kx::chatlens
