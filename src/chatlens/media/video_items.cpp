#include "chatlens/media/video_items.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/cut_play_mark.hpp"
#include "chatlens/pixels/play_icon.hpp"
#include "chatlens/pixels/play_icon_gate.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinProbeSide = 40;
constexpr double kProbeScale = 4.0;
constexpr double kBadgeMinHeightShare = 0.45;  // a badge line sits below this share of the thumbnail
constexpr double kNicknameTopShare = 0.2;      // a nickname row taken into a block lies above this share of it
// A thumbnail's badge stands in a bottom corner of a block at least this
// many glyph heights tall (or cut by the view's top edge), within this
// many glyph heights of the corner's edges; a bubble's lone line stands at
// its top left, the bubble no taller than the line and its padding.
constexpr double kMinBadgedBlockGlyphs = 4.0;
constexpr double kBadgeCornerGlyphs = 2.0;
// The glyphs the engine may make of the camera icon before a badge's duration.
constexpr std::size_t kIconGlyphs = 2;

// The corner crops tried, as (share of the width, share of the height) at
// which each starts; the first one that reads a duration wins.
constexpr std::array<std::pair<double, double>, 4> kProbeCorners = {
    {{0.48, 0.72}, {0.42, 0.76}, {0.5, 0.68}, {0.38, 0.8}}};

// The region all corner crops lie in: where a duration can be at all.
IRect corner_region(int x1, int y1, int x2, int y2) {
  double fx = 1.0, fy = 1.0;
  for (const auto& [cx, cy] : kProbeCorners) fx = std::min(fx, cx), fy = std::min(fy, cy);
  return {x1 + int((x2 - x1) * fx), y1 + int((y2 - y1) * fy), x2, y2};
}

// Does the text read as a duration badge: a whole duration, or within an
// analysis one after a glyph or two that the engine made of the camera
// icon drawn before it ("口1:37")?
bool reads_as_badge(TextView text) {
  if (is_media_duration_text(text)) return true;
  if (!page_look().measured) return false;
  const Text t = media_duration_form(text);
  const Text dur = find_media_duration(t);
  if (dur.empty() || t.size() < dur.size() || t.compare(t.size() - dur.size(), dur.size(), dur) != 0) return false;
  const Text head = py::strip(t.substr(0, t.size() - dur.size()));
  return head.size() <= kIconGlyphs &&
         std::none_of(head.begin(), head.end(), [](char32_t c) { return U'0' <= c && c <= U'9'; });
}

// The duration a badge's text shows.
Text badge_duration(TextView text) {
  return is_media_duration_text(text) ? media_duration_form(text) : find_media_duration(media_duration_form(text));
}

// Is the line a whole-line duration on the lower part of the thumbnail?
bool is_badge_line(const OcrBox& b, const FRect& local) {
  return reads_as_badge(b.text) && b.cy() >= local.y1 + (local.y2 - local.y1) * kBadgeMinHeightShare;
}

// The lines of a thumbnail block that are its own: not its duration badge,
// nor the nickname row (told by its pixels) above it that the block took
// in where a JPEG copy left no clean gap under the row.
Boxes thumbnail_lines(const Boxes& boxes, const FRect& local) {
  Boxes rest = without_badge_lines(boxes, local);
  const double top_part = local.y1 + (local.y2 - local.y1) * kNicknameTopShare;
  std::erase_if(rest, [&](const OcrBox& b) { return b.cy() < top_part && nickname_row_noted(py::strip(b.text)); });
  return rest;
}

// Are the block's lines one duration badge in a bottom corner of a block
// tall enough to be a thumbnail, or of the rest of one that the view's top
// edge cuts?
bool is_corner_badge_of(const Boxes& lines, IRect block, const cv::Mat& bgr) {
  const FRect local = to_frect(block);
  const double glyph = page_look().glyph_unit();
  if (lines.size() != 1) return false;
  const bool tall = local.y2 - local.y1 >= kMinBadgedBlockGlyphs * glyph;
  const bool cut_at_top = view_edge_cutting(bgr, block) == CutEdge::kTop;
  if (!tall && !cut_at_top) return false;
  const OcrBox& b = lines.front();
  const double reach = kBadgeCornerGlyphs * glyph;
  const bool in_a_corner = local.x2 - b.x2 <= reach || b.x1 - local.x1 <= reach;
  // Of a thumbnail cut by the view's top edge the strip left may be little
  // more than its badge, which then stands at any height of it.
  const bool badge = is_badge_line(b, local) || (cut_at_top && reads_as_badge(b.text));
  return in_a_corner && local.y2 - b.y2 <= reach && badge;
}

// Does the block show a duration badge in a bottom corner, off any message
// bubble's fill, and a play mark at its centre or no line on a bubble's
// fill at all?  It is a thumbnail then, whatever other lines the engine
// read on its frame (a screen recording's print, a title card's print
// across the mark, its mark read as glyphs).
bool holds_corner_badge(const Boxes& lines, IRect block, const cv::Mat& bgr) {
  return std::any_of(lines.begin(), lines.end(), [&](const OcrBox& b) {
    return is_corner_badge_of(Boxes{b}, block, bgr) && !any_line_on_message_fill(bgr, Boxes{b});
  });
}

bool marked_with_corner_badge(const Boxes& lines, IRect block, const cv::Mat& bgr) {
  if (lines.size() < 2 || !holds_corner_badge(lines, block, bgr)) return false;
  return !any_line_on_message_fill(bgr, lines) || shows_video_play_icon(bgr, to_frect(block));
}

// The badge of a thumbnail whose lower part alone shows under the view's
// top edge: a whole-line duration in the strip, by one of its sides, at any
// height of it (the strip may be little more than the badge).
Text duration_in_cut_strip(const Boxes& boxes, IRect block, const cv::Mat& bgr) {
  if (view_edge_cutting(bgr, block) != CutEdge::kTop) return Text();
  const double reach = kBadgeCornerGlyphs * page_look().glyph_unit();
  for (const OcrBox& b : boxes_in_rect(boxes, block))
    if (reads_as_badge(b.text) && (block.x2 - b.x2 <= reach || b.x1 - block.x1 <= reach) &&
        !any_line_on_message_fill(bgr, Boxes{b}))
      return badge_duration(b.text);
  return Text();
}

// Does the picture `it` at `rect`, cut by the view's edge, show a play
// mark where the whole frame's centre puts it?  A picture of print shows
// none, whatever round glyph its print draws.
bool shows_cut_thumbnail_mark(const PseudoItem& it, IRect rect, const cv::Mat& bgr) {
  return !holds_own_print(it) && shows_play_mark_cut_by_view(bgr, rect);
}

// The video told by its play mark alone, no badge read.
PseudoItem found_by_play_mark(PseudoItem video) {
  video.extras.set("detector", Dyn(Text(U"play_icon")));
  return video;
}

bool names_a_duration(const PseudoItem& it) {
  static const py::Regex duration(UR"re(\d{1,2}:\d{2})re");
  return duration.search(it.name).has_value();
}

}  // namespace

Text duration_from_boxes(const Boxes& boxes, const FRect& local) {
  for (const OcrBox& b : boxes_in_rect(boxes, IRect{int(local.x1), int(local.y1), int(local.x2), int(local.y2)}))
    if (is_badge_line(b, local)) return badge_duration(b.text);
  return Text();
}

std::optional<double> badge_bottom_in(const Boxes& boxes, const FRect& local) {
  std::optional<double> bottom;
  for (const OcrBox& b : boxes_in_rect(boxes, IRect{int(local.x1), int(local.y1), int(local.x2), int(local.y2)}))
    if (is_badge_line(b, local)) bottom = std::max(bottom.value_or(b.y2), b.y2);
  return bottom;
}

Boxes without_badge_lines(const Boxes& boxes, const FRect& local) {
  Boxes rest;
  for (const OcrBox& b : boxes)
    if (!is_badge_line(b, local)) rest.push_back(b);
  return rest;
}

bool is_badged_frame(IRect rect, const Boxes& hit, const cv::Mat& bgr) {
  return !bgr.empty() && holds_corner_badge(hit, rect, bgr) && !any_line_on_message_fill(bgr, hit);
}

Boxes drop_cut_lines_keeping_badges(const Boxes& boxes, const cv::Mat& bgr) {
  const Boxes kept = drop_lines_cut_by_view(boxes, bgr);
  if (kept.size() == boxes.size()) return kept;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const IRect local = truncated_rect(FRect{b.x1, b.y1, b.x2, b.y2});
    if (std::find(kept.begin(), kept.end(), b) != kept.end() ||
        (is_media_duration_text(b.text) && !is_centred_row_on_background(bgr, local) &&
         !stands_on_message_fill(bgr, local)))
      out.push_back(b);
  }
  return out;
}

Boxes video_frame_lines(const Boxes& hit, IRect rect, const cv::Mat& bgr) {
  Boxes out;
  for (const OcrBox& b : thumbnail_lines(hit, to_frect(rect)))
    if (rect.x1 <= b.cx() && b.cx() <= rect.x2 && rect.y1 <= b.cy() && b.cy() <= rect.y2 &&
        !any_line_on_message_fill(bgr, Boxes{b}))
      out.push_back(b);
  for (const OcrBox& b : hit)
    if (is_badge_line(b, to_frect(rect))) out.push_back(b);
  return out;
}

PseudoItem video_item_from(const PseudoItem& it, TextView duration) {
  PseudoItem v = it;
  v.name = duration.empty() ? Text(U"视频 ") : U"视频 " + Text(duration) + U" ";
  v.class_name = U"Vodizu::ChatBubbleReferItemView";
  if (v.aid.empty()) v.aid = Text(k::BUBBLE_AID);
  if (v.side.empty()) v.side = U"left";
  v.kind = U"video";
  return v;
}

PseudoItem classify_media_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w) {
  PseudoItem it = classify_message_block(rect, ocr_boxes, bgr, img_w);
  if (bgr.empty() || it.kind == U"video") return it;
  // A picture with a duration badge in its bottom corner is a thumbnail,
  // and so is one the view's edge cuts whose play mark shows where the
  // whole frame's centre puts it (its badge cut off).
  if (it.kind == U"image") {
    if (holds_corner_badge(ocr_boxes, rect, bgr))
      return video_item_from(it, duration_from_boxes(ocr_boxes, to_frect(rect)));
    return shows_cut_thumbnail_mark(it, rect, bgr) ? found_by_play_mark(video_item_from(it, Text())) : it;
  }
  const FRect local = to_frect(rect);
  Boxes rest = thumbnail_lines(ocr_boxes, local);
  if (view_edge_cutting(bgr, rect) == CutEdge::kTop)
    std::erase_if(rest, [&](const OcrBox& b) { return is_corner_badge_of(Boxes{b}, rect, bgr); });
  // A block whose one line reads like a duration on a side bubble's fill is
  // a reply ("4:25"), no thumbnail's badge.  A block whose one line is a
  // duration in its bottom corner, far below
  // its top, is a thumbnail whatever its frame shows (a frame as light as
  // a bubble's fill, a faint mark).
  const bool corner_badge = rest.empty() && is_corner_badge_of(ocr_boxes, rect, bgr);
  const bool badge_only =
      (it.kind == U"time" && rest.size() != ocr_boxes.size() && !any_line_on_message_fill(bgr, ocr_boxes)) ||
      corner_badge;
  if (!badge_only && marked_with_corner_badge(ocr_boxes, rect, bgr))
    return video_item_from(it, duration_from_boxes(ocr_boxes, local));
  if (!badge_only && !ocr_boxes.empty()) return it;
  // The thumbnail without its badge line: a picture or a video by its own
  // pixels, or, where the block's flat light frame (a screen recording)
  // makes it neither, a video by the play mark at its centre or its badge.
  const PseudoItem bare = badge_only ? classify_message_block(rect, rest, bgr, img_w) : it;
  if (bare.kind == U"image" || bare.kind == U"video" ||
      (rest.empty() && (corner_badge || shows_video_play_icon(bgr, local)))) {
    const Text dur = duration_from_boxes(ocr_boxes, local);
    return video_item_from(bare, dur.empty() ? duration_in_cut_strip(ocr_boxes, rect, bgr) : dur);
  }
  return it;
}

Text probe_media_duration_overlay(const cv::Mat& bgr, FRect rect, const OcrEnginePtr& ocr_engine) {
  AnalysisContext ctx(bgr);
  return probe_media_duration_overlay(ctx, rect, ocr_engine);
}

Text probe_media_duration_overlay(AnalysisContext& ctx, FRect rect, const OcrEnginePtr& ocr_engine) {
  const int x1 = int(rect.x1), y1 = int(rect.y1), x2 = int(rect.x2), y2 = int(rect.y2);
  const int w = x2 - x1, h = y2 - y1;
  if (w < kMinProbeSide || h < kMinProbeSide) return Text();
  // Within the message-list analysis the corners share one read of the
  // region they cover: a picture without a duration there (most are) costs
  // one read, not four.
  if (ctx.shares_region_reads && AnalysisScope::covering(ctx.image())) {
    const Text region = py::strip(ctx.ocr_crop_text(corner_region(x1, y1, x2, y2), kProbeScale, ocr_engine));
    if (find_media_duration(region).empty()) return Text();
  }
  for (const auto& [fx, fy] : kProbeCorners) {
    const IRect corner{x1 + int(w * fx), y1 + int(h * fy), x2, y2};
    const Text text = py::strip(ctx.ocr_crop_text(corner, kProbeScale, ocr_engine));
    if (Text dur = find_media_duration(text); !dur.empty()) return dur;
  }
  return Text();
}

namespace {

// A badge's white text over a light frame stands only a little above the
// frame round it: the corner's grey levels stretched over the whole range
// and turned over, the text dark on light, read once more.  Read so, the
// badge's thin colon may come out a dot: on a video's corner a whole
// "m.ss" is its duration.
Text duration_in_stretched_corner(AnalysisContext& ctx, FRect rect, const OcrEnginePtr& ocr_engine) {
  const cv::Mat& image = ctx.image();
  const int x1 = std::max(0, int(rect.x1)), y1 = std::max(0, int(rect.y1));
  const int x2 = std::min(image.cols, int(rect.x2)), y2 = std::min(image.rows, int(rect.y2));
  if (x2 - x1 < kMinProbeSide || y2 - y1 < kMinProbeSide) return Text();
  const IRect region = corner_region(x1, y1, x2, y2);
  cv::Mat grey, turned;
  cv::cvtColor(image(cv::Rect(region.x1, region.y1, region.x2 - region.x1, region.y2 - region.y1)), grey,
               cv::COLOR_BGR2GRAY);
  cv::normalize(grey, grey, 0, 255, cv::NORM_MINMAX);
  cv::cvtColor(255 - grey, turned, cv::COLOR_GRAY2BGR);
  const IRect whole{0, 0, turned.cols, turned.rows};
  const Text read = py::strip(ocr_crop_text(turned, whole, kProbeScale, ocr_engine));
  if (Text dur = find_media_duration(read); !dur.empty()) return dur;
  static const py::Regex dotted(UR"re(^(\d{1,2})[.．](\d{2})$)re");
  const auto m = dotted.search(read);
  return m ? m->group_or(1, U"") + U":" + m->group_or(2, U"") : Text();
}

// A video found by its play mark whose badge no page line read: its
// corner read again (as drawn, then stretched), the duration it shows put
// in its name.
PseudoItem with_badge_duration(const PseudoItem& it, const Boxes& boxes, FPoint origin, AnalysisContext& ctx,
                               const OcrEnginePtr& ocr_engine) {
  if (names_a_duration(it)) return it;
  const FRect local = rect_to_local(it.rect, origin);
  Text dur = duration_from_boxes(boxes, local);
  if (dur.empty()) dur = probe_media_duration_overlay(ctx, local, ocr_engine);
  if (dur.empty()) dur = duration_in_stretched_corner(ctx, local, ocr_engine);
  if (dur.empty()) return it;
  return video_item_from(it, dur);
}

}  // namespace

Items reclassify_images_with_embedded_duration(const Items& items, const Boxes& boxes, FPoint origin, double,
                                               const cv::Mat& image_bgr, const OcrEnginePtr& ocr_engine) {
  AnalysisContext ctx(image_bgr);
  return reclassify_images_with_embedded_duration(items, boxes, origin, ctx, ocr_engine);
}

Items reclassify_images_with_embedded_duration(const Items& items, const Boxes& boxes, FPoint origin,
                                               AnalysisContext& ctx, const OcrEnginePtr& ocr_engine) {
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    if (it.kind == U"video" && ctx.has_image()) {
      out.push_back(with_badge_duration(it, boxes, origin, ctx, ocr_engine));
      continue;
    }
    if (it.kind != U"image") {
      out.push_back(it);
      continue;
    }
    const FRect local = rect_to_local(it.rect, origin);
    Text dur = duration_from_boxes(boxes, local);
    if (dur.empty() && ctx.has_image()) dur = duration_in_cut_strip(boxes, truncated_rect(local), ctx.image());
    if (dur.empty() && ctx.has_image()) dur = probe_media_duration_overlay(ctx, local, ocr_engine);
    // A picture of print shows no play mark, whatever round glyph its print draws.
    // A picture cut by the view's edge shows its play mark where the whole
    // frame's centre puts it, by that edge.
    const bool play = ctx.has_image() && ((!holds_own_print(it) && shows_video_play_icon(ctx.image(), local)) ||
                                          shows_cut_thumbnail_mark(it, truncated_rect(local), ctx.image()));
    if (dur.empty() && !play) {
      out.push_back(it);
      continue;
    }
    PseudoItem video = video_item_from(it, dur);
    if (dur.empty()) {
      video = found_by_play_mark(std::move(video));
    } else if (!video.extras.contains("detector")) {
      video.extras.set("detector", Dyn(Text()));
    }
    out.push_back(std::move(video));
  }
  return out;
}

}  // namespace kx::chatlens
