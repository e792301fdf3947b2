/*
 * Decides whether text that overlaps a picture or video block belongs to the block or to a
 * message. The OCR line functions work in local pixels, from a line's centre, its share of the
 * block's height, its wording and, given a screenshot, the texture or fill under it. The item
 * functions compare item rects with media rects; given a screenshot, they first drop media that
 * prove to be text bubbles, then remove the items inside the media that remain. No state is kept
 * between calls.
 */
#include "chatlens/attribution/media_text.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/pruning.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/play_icon_gate.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMinMessageLength = 3;
constexpr std::size_t kMaxNicknameRowLength = 22;
constexpr std::size_t kMaxMediaLineLength = 24;
constexpr double kLeftColumnShare = 0.48;
// Trimming a rect above a swallowed bubble.
constexpr double kTopBandShare = 0.22;
constexpr int kMaxTopBand = 44;
constexpr int kBelowRectSlack = 10;
constexpr double kUpperShare = 0.55;
constexpr int kCutAbove = 3;
constexpr int kMinKeptHeight = 48;
// The lower part of a block, where message lines of a bubble below show.
constexpr double kLowerPartShare = 0.62;
constexpr int kInsideMargin = 2;
constexpr double kTallClusterShare = 0.55;
constexpr double kMaxCaptionHeight = 56.0;
constexpr double kMinInsideShare = 0.3;

bool is_icon_or_short(const Text& t) { return t.size() < kMinMessageLength || is_ocr_icon_noise(t); }
bool is_file_text(const Text& t) { return looks_like_filename(t) || is_file_size_token(t); }
bool is_short_nickname_row(const Text& t) { return looks_like_sender_label(t) && t.size() <= kMaxNicknameRowLength; }
bool in_left_column(double cx, int img_w) { return img_w > 0 && cx < img_w * kLeftColumnShare; }

// A message line of a bubble that a tall media rect swallowed.
bool is_swallowed_bubble_line(const OcrBox& b, IRect r, int h, int img_w) {
  const Text t = py::strip(b.text);
  if (is_icon_or_short(t)) return false;
  // Lines near the top edge do not count: a rect 300 high gives a band of 66, capped to 44, so a
  // line has to start more than 44 px down.
  if (b.y1 <= r.y1 + std::min(static_cast<int>(h * kTopBandShare), kMaxTopBand)) return false;
  if (b.y1 >= r.y2 + kBelowRectSlack) return false;
  if (is_time_text(t) || is_media_duration_text(t) || is_system_text(t) || is_file_text(t)) return false;
  // With the rect's top at 100 and a height of 300, a line centred at 250 (0.5) is passed over and
  // one centred at 280 (0.6) goes on.
  if ((b.cy() - r.y1) / h < kUpperShare) return false;
  // An unknown width (0) skips the column test, so the line can still count.
  if (img_w > 0 && !in_left_column(b.cx(), img_w)) return false;
  return !is_short_nickname_row(t);
}

bool is_media_kind(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video"}); }

bool lies_in_media(const PseudoItem& it, const PseudoItem& m) {
  // The centre test catches an item much larger than the block: a 200 by 100 item over a 50 by 50
  // picture has at most 0.125 of its area inside, yet its centre can be.
  return rect_fraction_inside_host(to_frect(it.rect), to_frect(m.rect)) >= kMinInsideShare ||
         item_center_inside_rect(to_frect(it.rect), to_frect(m.rect));
}

// A duration badge drawn on a video, or a text item inside a picture.
bool is_inside_media(const PseudoItem& it, const std::vector<const PseudoItem*>& media) {
  if (kind_is_any(it, {U"image", U"video", U"system", U"sender"})) return false;
  // A time item counts only as a duration centred in a block, so a chat time that overlaps a
  // picture stays. Sides are not compared for it.
  if (it.kind == U"time") {
    if (!is_media_duration_text(it.name)) return false;
    return std::any_of(media.begin(), media.end(), [&it](const PseudoItem* m) {
      return item_center_inside_rect(to_frect(it.rect), to_frect(m->rect));
    });
  }
  return std::any_of(media.begin(), media.end(), [&it](const PseudoItem* m) {
    // Sides rule a pair out only when both are known; an item without a side is still tested by
    // position.
    if (!m->side.empty() && !it.side.empty() && m->side != it.side) return false;
    return lies_in_media(it, *m);
  });
}

// An item that reads text of its own: a message, voice or file line, not a
// bare duration badge, a nickname row or a notice.
bool holds_own_text(const PseudoItem& it) {
  if (kind_is_any(it, {U"image", U"video", U"system", U"sender", U"time"})) return false;
  return !py::strip(it.name).empty();
}

// Is the media item `m` a bubble (or a run of bubbles) read as a picture: the
// text items it would swallow sit on a flat fill, not on a photo's texture?
// A video whose play mark shows is a thumbnail, whatever flat rows (a screen
// recording's page) it frames.
bool is_text_bubble_read_as_media(const PseudoItem& m, const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  if (m.kind == U"video" && shows_video_play_icon(image_bgr, to_frect(item_local_rect(m, origin)))) return false;
  if (is_printed_picture(m)) return false;
  std::vector<IRect> texts;
  for (const auto& it : items) {
    // Compared by address, so `m` has to be an element of `items`, not a copy.
    if (&it == &m || !holds_own_text(it)) continue;
    if (!m.side.empty() && !it.side.empty() && m.side != it.side) continue;
    if (lies_in_media(it, m)) texts.push_back(item_local_rect(it, origin));
  }
  return text_rows_sit_on_flat_fill(image_bgr, item_local_rect(m, origin), texts);
}

}  // namespace

IRect trim_media_rect_before_text_ocr(IRect rect, const Boxes& boxes, int img_w) {
  // At least 1, because the line test divides by it.
  const int h = std::max(1, rect.y2 - rect.y1);
  int cut = rect.y2;
  // The highest line wins: lines starting at 300.7 and 340 give a cut at 297. Since `cut` begins
  // at the rect's bottom, a line starting just below the rect cannot push it down.
  for (const auto& b : boxes)
    if (is_swallowed_bubble_line(b, rect, h, img_w)) cut = std::min(cut, static_cast<int>(std::trunc(b.y1)) - kCutAbove);
  // A cut that would leave 48 px or less is refused and the whole rect is kept.
  if (cut > rect.y1 + kMinKeptHeight) return {rect.x1, rect.y1, rect.x2, cut};
  return rect;
}

Boxes ocr_boxes_to_mark_used_in_media(const Boxes& hit, IRect rect) { return ocr_boxes_to_mark_used_in_shown_media(hit, rect, {}); }

Boxes ocr_boxes_to_mark_used_in_shown_media(const Boxes& hit, IRect rect, const cv::Mat& bgr) {
  const int h = std::max(1, rect.y2 - rect.y1);
  Boxes out;
  for (const auto& b : hit) {
    // The centre has to be 2 px inside the top and bottom edges, but may lie 2 px outside the left
    // or right one.
    const bool inside = rect.y1 + kInsideMargin <= b.cy() && b.cy() <= rect.y2 - kInsideMargin &&
                        rect.x1 - kInsideMargin <= b.cx() && b.cx() <= rect.x2 + kInsideMargin;
    if (!inside) continue;
    // Comes before the text tests, so a long or message-like line on texture is still the block's.
    if (line_sits_on_texture(bgr, rect, b)) {
      out.push_back(b);
      continue;
    }
    const Text t = py::strip(b.text);
    // A line of more than 24 characters is left unmarked wherever it lies in the block.
    if (t.size() > kMaxMediaLineLength) continue;
    const bool message_like =
        !is_icon_or_short(t) && !is_file_text(t) && !is_short_nickname_row(t);
    // In a block 200 high, a message-like line centred 130 down (0.65) is left for a message,
    // while one centred 120 down (0.6) is marked.
    if ((b.cy() - rect.y1) / h >= kLowerPartShare && message_like) continue;
    out.push_back(b);
  }
  return out;
}

Boxes without_lines_on_media_texture(const Boxes& boxes, const std::vector<IRect>& media_rects, const cv::Mat& bgr) {
  if (bgr.empty() || media_rects.empty()) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const bool on_texture = std::any_of(media_rects.begin(), media_rects.end(), [&](const IRect& m) {
      return m.x1 <= b.cx() && b.cx() <= m.x2 && m.y1 <= b.cy() && b.cy() <= m.y2 && line_sits_on_texture(bgr, m, b);
    });
    if (!on_texture) out.push_back(b);
  }
  return out;
}

Boxes without_lines_in_printed_pictures(const Boxes& boxes, const Items& items, IPoint origin) {
  std::vector<IRect> printed;
  for (const PseudoItem& it : items)
    if (holds_own_print(it)) printed.push_back(item_local_rect(it, origin_point(origin)));
  if (printed.empty()) return boxes;
  const auto in_printed = [&printed](const OcrBox& b) {
    return std::any_of(printed.begin(), printed.end(), [&b](const IRect& r) {
      return r.x1 <= b.cx() && b.cx() <= r.x2 && r.y1 <= b.cy() && b.cy() <= r.y2;
    });
  };
  Boxes out;
  for (const OcrBox& b : boxes)
    if (!in_printed(b)) out.push_back(b);
  return out;
}

Boxes without_lines_on_video_frames(const Boxes& boxes, const Items& items, IPoint origin, const cv::Mat& bgr) {
  if (bgr.empty()) return boxes;
  std::vector<IRect> frames;
  for (const PseudoItem& it : items)
    if (it.kind == U"video") frames.push_back(item_local_rect(it, origin_point(origin)));
  if (frames.empty()) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const bool on_frame = std::any_of(frames.begin(), frames.end(), [&b](const IRect& r) {
      return r.x1 <= b.cx() && b.cx() <= r.x2 && r.y1 <= b.cy() && b.cy() <= r.y2;
    });
    // Lying on the frame is not enough to drop a line: each is tested alone for a message fill, so
    // a bubble's line over the frame stays.
    if (!on_frame || any_line_on_message_fill(bgr, Boxes{b})) out.push_back(b);
  }
  return out;
}

bool should_skip_ocr_inside_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects,
                                  int img_w) {
  return should_skip_ocr_inside_shown_media(sub, joined, media_rects, img_w, {});
}

bool should_skip_ocr_inside_shown_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects,
                                        int img_w, const cv::Mat& bgr) {
  // The empty test also guards the `all_of` below, which would be true for no lines.
  if (media_rects.empty() || sub.empty()) return false;
  const FRect box = cluster_bbox(sub);
  const double cx = (box.x1 + box.x2) * 0.5, cy = (box.y1 + box.y2) * 0.5;
  const double h = std::max(1.0, box.y2 - box.y1);
  // Where blocks overlap, the first in list order that holds the cluster's centre is the host.
  const auto host = std::find_if(media_rects.begin(), media_rects.end(), [cx, cy](IRect m) {
    return m.y1 <= cy && cy <= m.y2 && m.x1 <= cx && cx <= m.x2;
  });
  if (host == media_rects.end()) return false;
  if (std::all_of(sub.begin(), sub.end(), [&](const OcrBox& b) { return line_sits_on_texture(bgr, *host, b); }))
    return true;
  // In a block 400 high, a cluster 230 high fills more than 0.55 of it and is not skipped.
  if (h >= (host->y2 - host->y1) * kTallClusterShare) return false;
  const double rel = (cy - host->y1) / std::max(1, host->y2 - host->y1);
  const Text t = py::strip(joined);
  // From 0.62 of the height down, a cluster at most 56 high can still be a message. Times,
  // durations, notices, file lines and short nicknames are skipped all the same; other text
  // escapes only in the left column.
  if (rel >= kLowerPartShare && h <= kMaxCaptionHeight && t.size() >= kMinMessageLength) {
    if (is_time_text(t) || is_media_duration_text(t) || is_system_text(t) || is_file_text(t) || is_short_nickname_row(t)) return true;
    // An unknown width makes this false and the cluster is skipped, the reverse of the test for
    // swallowed lines.
    if (in_left_column(cx, img_w)) return false;
  }
  return true;
}

double rect_fraction_inside_host(FRect inner, FRect host) {
  const double ix1 = std::max(inner.x1, host.x1), iy1 = std::max(inner.y1, host.y1);
  const double ix2 = std::min(inner.x2, host.x2), iy2 = std::min(inner.y2, host.y2);
  const double inter = std::max(0.0, ix2 - ix1) * std::max(0.0, iy2 - iy1);
  if (inter <= 0) return 0.0;
  // A 100 by 20 rect half inside gives 1000 / 2000 = 0.5. The floor of 1 keeps a rect of almost no
  // area from dividing by zero.
  return inter / std::max(1.0, (inner.x2 - inner.x1) * (inner.y2 - inner.y1));
}

PassResult remove_items_inside_media_pass(const Items& items) {
  // Pointers into `items`, which hold because the list is not changed during the pass.
  std::vector<const PseudoItem*> media;
  for (const auto& it : items)
    if (is_media_kind(it)) media.push_back(&it);
  if (media.empty()) return PassResult::given_list();
  PassResult out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!is_inside_media(items[i], media)) out.keep(i);
  return out;
}

Items remove_items_inside_media(const Items& items) { return remove_items_inside_media_pass(items).to_items(items); }

Items remove_items_inside_media(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  if (image_bgr.empty()) return remove_items_inside_media(items);
  Items kept;
  kept.reserve(items.size());
  // Each block is judged against the full `items`, not `kept`, so the result does not depend on
  // list order. Text over a dropped block then survives unless another block holds it.
  for (const auto& it : items)
    if (!is_media_kind(it) || !is_text_bubble_read_as_media(it, items, image_bgr, origin)) kept.push_back(it);
  return remove_items_inside_media(kept);
}

}  // namespace kx::chatlens
