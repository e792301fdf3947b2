/*
 * Works out the area to re-read for an OCR line and judges whether a text or a rect fits a single
 * bubble. The crop is found in two steps: a detected short bubble or a fixed band gives the first
 * rect, then the rows of the bubble seen in the pixels can narrow it. Rects enter and leave in
 * screen pixels, while bubbles and image rows are local, so the origin is subtracted before
 * looking at the image and added back afterwards. The text tests need no image.
 */
#include "chatlens/repairs/crop_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "chatlens/context/analysis_context.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kThinFragmentMaxHeight = 22;
constexpr double kMinCropHeight = 8;
constexpr double kMinCropWidth = 20;
constexpr std::size_t kMultiMessageLength = 160;
constexpr std::size_t kQuestionsTextLength = 48;
constexpr double kBubbleOverlapIou = 0.08;
constexpr int kBandMinHeight = 36;
constexpr int kBandLineHeights = 5;
constexpr std::size_t kTruncationMinLength = 10;
constexpr std::size_t kTruncationMinCapacity = 12;
constexpr int kPixelsPerCharacter = 11;

// A complete sentence ends in punctuation, a quote or a closing word.
bool ends_like_complete_sentence(const Text& s) {
  static constexpr std::array<TextView, 14> kEnds = {U"。", U"！", U"？", U"…", U".", U"!", U"?",
                                                     U"\"", U"保持", U"一样", U"对比", U"变", U"生成", U"可以"};
  for (TextView e : kEnds)
    if (py::endswith(s, e)) return true;
  return false;
}

long count_question_marks(const Text& s) { return py::count(s, U"？") + py::count(s, U"?"); }

// The largest short text bubble (local) that holds the line or overlaps it.
std::optional<IRect> bubble_around_line(const std::vector<IRect>& bubbles, FRect screen_line, FRect local_line,
                                        FPoint origin) {
  std::optional<IRect> best;
  long best_area = 0;
  for (const IRect& b : bubbles) {
    // A taller bubble would give a crop that the single-bubble test below rejects.
    if (b.height() > k::MAX_SINGLE_BUBBLE_CROP_H) continue;
    const bool holds = rect_contains(to_frect(b), local_line);
    const IRect abs_b = to_abs_rect(b.x1, b.y1, b.x2, b.y2, origin);
    // A bubble that holds the line needs no overlap check; otherwise an IoU of at least 0.08 is
    // enough, as an OCR line can stick out of its bubble.
    if (!holds && rect_iou_t(screen_line, to_frect(abs_b)) < kBubbleOverlapIou) continue;
    const long area = static_cast<long>(b.width()) * b.height();
    if (area > best_area) {
      best = b;
      best_area = area;
    }
  }
  return best;
}

IRect expand_crop_rect(FRect rect, const std::vector<IRect>& bubbles, int img_h, FPoint origin) {
  const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
  const int x1 = static_cast<int>(rect.x1), y1 = static_cast<int>(rect.y1);
  const int x2 = static_cast<int>(rect.x2), y2 = static_cast<int>(rect.y2);
  const int lx1 = x1 - ox, ly1 = y1 - oy, lx2 = x2 - ox, ly2 = y2 - oy;
  const int w = std::max(1, lx2 - lx1), h = std::max(1, ly2 - ly1);
  const int pad = std::max(6, static_cast<int>(w * 0.03));
  const FRect local_line{double(lx1), double(ly1), double(lx2), double(ly2)};
  // A found bubble is returned with its own edges; the side padding applies only to the band.
  if (auto b = bubble_around_line(bubbles, rect, local_line, origin))
    return to_abs_rect(b->x1, b->y1, b->x2, b->y2, origin);
  const double cy = (ly1 + ly2) * 0.5;
  // The band is five line heights tall, at least 36 px, up to the single-bubble cap: a 20 px line
  // asks for 100 px, a 5 px line for 36. Near the top edge it slides down instead of shrinking: a
  // centre at 30 with a height of 100 gives rows 0 to 100. At the bottom edge it is cut to the
  // image height, when that is known.
  const int th = std::min(k::MAX_SINGLE_BUBBLE_CROP_H, std::max(kBandMinHeight, kBandLineHeights * h));
  const int top = std::max(0, static_cast<int>(cy - th * 0.5));
  int bottom = top + th;
  if (img_h > 0) bottom = std::min(bottom, img_h);
  return {x1 - pad, oy + top, x2 + pad, oy + bottom};
}

// The crop kept to the rows of the bubble the line lies on: a band of a few
// line heights reaches past a short bubble into the nickname row above it
// or the next message below, and a detected bubble drawn right under a
// nickname row can take the row in; the crop would read their text as this
// message's.  A line on no bubble's fill keeps the crop.
IRect band_within_line_bubble(const cv::Mat& bgr, FRect screen_line, IRect band, FPoint origin) {
  const int oy = static_cast<int>(origin.y);
  PseudoItem line_item;
  line_item.rect = truncated_rect(screen_line);
  if (!text_on_a_message_bubble(bgr, line_item, origin)) return band;
  const IRect line = screen_to_local_rect(line_item.rect, origin);
  const int quarter = (line.x2 - line.x1) / 4;
  std::optional<TextBubble> bubble = bubble_around_text(bgr, line);
  // The second try uses the middle half of the line, 150 to 250 for a line from 100 to 300, in
  // case its ends reach beyond the bubble.
  if (!bubble) bubble = bubble_around_text(bgr, {line.x1 + quarter, line.y1, line.x2 - quarter, line.y2});
  if (!bubble) return band;
  const BubbleRows rows = bubble_rows_around(bgr, *bubble, line);
  // Both edges can only move inward, so the bubble's rows never enlarge the crop; the sides stay
  // as they were.
  band.y1 = std::max(band.y1, oy + rows.top);
  band.y2 = std::min(band.y2, oy + rows.bottom);
  return band;
}

}  // namespace

bool item_is_thin_ocr_fragment(const PseudoItem& it) {
  return std::max(0, it.rect.y2 - it.rect.y1) <= kThinFragmentMaxHeight;
}

bool is_reasonable_single_bubble_crop_rect(FRect rect, double /*img_w*/, double /*img_h*/) {
  const double h = std::max(0.0, rect.y2 - rect.y1), w = std::max(0.0, rect.x2 - rect.x1);
  if (h <= kMinCropHeight || w <= kMinCropWidth) return false;
  return h <= k::MAX_SINGLE_BUBBLE_CROP_H;
}

// Two day words or clock times are enough, so "昨天 10:30" counts as several messages while a single
// "10:30" does not. Two question marks count only in a text of more than 48 characters, since one
// message can hold two short questions.
bool crop_text_looks_like_multi_message(TextView text) {
  static const py::Regex day_or_clock(UR"re(昨天|今天|前天|\d{1,2}:\d{2})re");
  const Text s = py::strip(text);
  if (s.empty()) return false;
  if (s.size() > kMultiMessageLength) return true;
  if (day_or_clock.finditer(s).size() >= 2) return true;
  if (py::contains(s, U"加入了外部群聊") || py::contains(s, U"撤回了一条消息")) return true;
  return count_question_marks(s) >= 2 && s.size() > kQuestionsTextLength;
}

IRect expand_message_crop_rect(FRect rect, const cv::Mat& image_bgr, FPoint origin, double /*img_w*/) {
  AnalysisContext ctx(image_bgr);
  return expand_message_crop_rect(rect, ctx, origin);
}

IRect expand_message_crop_rect(FRect rect, AnalysisContext& ctx, FPoint origin) {
  // Without an image there are no bubbles to look for and no bottom edge to clamp to, so the plain
  // band is returned.
  if (!ctx.has_image()) return expand_crop_rect(rect, {}, 0, origin);
  const IRect crop = expand_crop_rect(rect, ctx.short_text_bubble_rects(), ctx.image().rows, origin);
  return band_within_line_bubble(ctx.image(), rect, crop, origin);
}

// Compares the text length with what the rect's width could hold at 11 px a character, but at
// least 12. A 220 px rect holds 20, so 15 characters without a closing mark seem cut off and 20 do
// not. Texts under 10 characters are left alone, except for an incomplete address in a thin rect,
// which is why that test comes first.
bool message_seems_truncated(TextView name, FRect rect) {
  const Text s = py::strip(name);
  const double h = std::max(1.0, rect.y2 - rect.y1);
  if (h <= kThinFragmentMaxHeight && looks_like_incomplete_address(s)) return true;
  if (s.size() < kTruncationMinLength || ends_like_complete_sentence(s)) return false;
  const double w = std::max(1.0, rect.x2 - rect.x1);
  const double capacity = std::max<double>(kTruncationMinCapacity, std::floor(w / kPixelsPerCharacter));
  return static_cast<double>(s.size()) < capacity;
}

}  // namespace kx::chatlens
