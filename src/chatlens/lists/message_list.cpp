#include "chatlens/lists/message_list.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/context/analysis_context.hpp"
#include "chatlens/cropocr/crop_read_plan.hpp"
#include "chatlens/filecards/card_detector.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/enterprise_rows.hpp"
#include "chatlens/senders/nickname_pixels.hpp"
#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/lists/cluster_items.hpp"
#include "chatlens/lists/media_blocks.hpp"
#include "chatlens/lists/pass_chain.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/own_extent.hpp"

namespace kx::chatlens {
namespace {

constexpr int kDefaultSide = 400;             // size without an image, a size or any line

// The screenshot's size: the image's, else the given size, else the lines'.
void read_size(const Boxes& boxes, const cv::Mat& image_bgr, const std::optional<FPoint>& image_size, int& img_w,
               int& img_h) {
  if (!image_bgr.empty()) {
    img_w = image_bgr.cols;
    img_h = image_bgr.rows;
    return;
  }
  const auto largest = [&](double OcrBox::*field) {
    if (boxes.empty()) return kDefaultSide;
    double m = boxes.front().*field;
    for (const OcrBox& b : boxes) m = std::max(m, b.*field);
    return static_cast<int>(std::trunc(m));
  };
  img_w = image_size ? static_cast<int>(std::trunc(image_size->x)) : largest(&OcrBox::x2);
  img_h = image_size ? static_cast<int>(std::trunc(image_size->y)) : largest(&OcrBox::y2);
}

// Stage 1: picture and video items from the visual blocks.
void add_media_items(AnalysisContext& a, Items& items) {
  for (MediaBlock& block : find_media_blocks(a.image(), a.boxes, a.img_w, a.img_h, a.image_like_rects())) {
    const IRect rect = block.rect;
    block.item.rect = to_abs_rect(rect.x1, rect.y1, rect.x2, rect.y2, a.origin);
    items.push_back(std::move(block.item));
    a.media_rects.push_back(rect);
    a.covered_rects.push_back(rect);
    a.mark_used(block.used);
  }
}

// The wrapped lines of an own wide bubble that end left of the middle go
// back to the right column, top to bottom, so each can follow the last.
void keep_wrapped_right_lines_right(Boxes& left, Boxes& right, int img_w) {
  Boxes by_top = left;
  std::stable_sort(by_top.begin(), by_top.end(), [](const OcrBox& p, const OcrBox& q) { return p.y1 < q.y1; });
  Boxes moved;
  for (const OcrBox& b : by_top) {
    if (!continues_right_bubble_line(b, right, img_w)) continue;
    right.push_back(b);
    moved.push_back(b);
  }
  if (moved.empty()) return;
  std::erase_if(left, [&moved](const OcrBox& b) { return std::find(moved.begin(), moved.end(), b) != moved.end(); });
}

// The lines of the left column that lie in an own bubble (its fill where the
// bubble meets the background, left of the line, or framing the line's row
// on both sides past a quote panel in the background's grey) go to the
// right column: the author line and a short reply at the left of a wide own
// quote bubble.
void keep_own_bubble_lines_right(Boxes& left, Boxes& right, const cv::Mat& bgr) {
  if (bgr.empty() || !page_look().own_fill) return;
  const auto in_own_bubble = [&bgr](const OcrBox& b) {
    const int x1 = static_cast<int>(b.x1), x2 = static_cast<int>(std::ceil(b.x2)), y = static_cast<int>(b.cy());
    if (bubble_fill_left_of(bgr, x1, y, page_look()) == Fill::kOwn) return true;
    return bubble_fill_framing_row(bgr, x1, x2, y, page_look()) == Fill::kOwn && !sits_on_message_fill(bgr, box_pixels(b));
  };
  for (const OcrBox& b : left)
    if (in_own_bubble(b)) right.push_back(b);
  std::erase_if(left, in_own_bubble);
}

// Stage 2: items from the lines no media item consumed.
void add_cluster_items(AnalysisContext& a, Items& items) {
  Boxes left, right;
  for (std::size_t i = 0; i < a.boxes.size(); ++i) {
    const OcrBox& b = a.boxes[i];
    if (a.used_box_ids.count(static_cast<int>(i)) || is_ocr_icon_noise(b.text)) continue;
    (ocr_box_in_left_column(b, a.img_w) ? left : right).push_back(b);
  }
  keep_wrapped_right_lines_right(left, right, a.img_w);
  if (a.has_image()) keep_own_bubble_lines_right(left, right, a.image());
  const ClusterContext ctx{a.img_w, a.img_h, a.origin, a.media_rects, a.covered_rects, a.file_cards, a.image()};
  for (const Boxes* col : {&left, &right})
    if (!col->empty()) append_column_cluster_items(*col, ctx, items);
}

// Stage 3: short bubbles that whole-image OCR missed, read by crop OCR.
void fill_short_bubbles(AnalysisContext& a, Items& items, PerfLog* perf_out) {
  const double started = perf_out ? monotonic_seconds() : 0.0;
  fill_short_text_bubbles(items, a.image(), a.boxes, a.whole_origin, a.img_w, a.covered_rects, a.used_box_ids,
                          [&a](const BoxIndices& hit) { a.mark_used(hit); }, a.engine, k::SHORT_BUBBLE_MAX_CROP_OCR,
                          a.file_cards);
  if (perf_out) perf_out->emplace_back("short_bubble_crop_ms", ms_since(started));
}

}  // namespace

Items analyze_message_list(const Boxes& boxes, const cv::Mat& image_bgr, FPoint origin,
                           std::optional<FPoint> image_size, const OcrEnginePtr& ocr_engine, PerfLog* perf_out) {
  require_bgr_image_or_none(image_bgr, "image_bgr");
  AnalysisContext a(image_bgr);
  a.settle_look(boxes);
  const std::vector<IRect> avatars = find_avatar_tiles(image_bgr);
  note_enterprise_rows_by_colour(image_bgr, boxes);  // before any nickname test asks
  note_nickname_rows_by_pixels(image_bgr, boxes);
  a.trace = StepTrace::from_environment();
  if (a.trace) a.trace->write_look(a.look);
  const CropReadPlan reads = crop_read_plan_from_environment();
  if (reads.side_by_side) a.read_ahead = std::make_unique<CropReadAhead>();
  a.rows_spare_reads = reads.rows_spare_reads;
  a.shares_region_reads = true;
  a.set_origin(origin);
  a.engine = ocr_engine;
  read_size(boxes, image_bgr, image_size, a.img_w, a.img_h);
  const MeasuredColumnsScope columns(column_edges_beside_avatars(avatars, a.img_w));
  a.boxes = drop_cut_lines_keeping_badges(
      drop_lines_in_avatar_columns(drop_lines_read_on_tiles(filter_chat_ui_ocr_boxes(boxes, a.img_h, a.img_w), avatars),
                                   a.look),
      image_bgr);
  if (a.has_image())
    a.file_cards = filter_valid_file_cards(detect_file_card_rects(a.image(), a.img_w), a.boxes, a.image(), a.img_w);
  Items items;
  if (a.has_image()) add_media_items(a, items);
  trace_step(a.trace.get(), "media items", items);
  add_cluster_items(a, items);
  trace_step(a.trace.get(), "OCR cluster items", items);
  fill_short_bubbles(a, items, perf_out);
  trace_step(a.trace.get(), "_fill_short_text_bubbles", items);
  return run_message_pass_chain(std::move(items), a, perf_out);
}

}  // namespace kx::chatlens
