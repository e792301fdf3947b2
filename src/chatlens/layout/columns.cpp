/*
 * Assigns boxes in a chat view to a side from their horizontal extent and the item's kind, and
 * holds the rect and height rules used alongside. Limits are shares of the screenshot width,
 * widened by measured edges while a MeasuredColumnsScope for that same width is open on the
 * thread. The column predicates read these limits, and layout_side_from_local combines their
 * answers with the kind. Limits count from the screenshot's left edge, so screen rects have to
 * pass through rect_to_local or layout_side_from_rect first.
 */
#include "chatlens/layout/columns.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinLeftEdge = 28.0;
constexpr double kMinCenterHalfBand = 36.0;
constexpr double kLeftMediaEdgeShare = 0.4;
constexpr double kOcrLeftSlack = 10.0;
constexpr double kOcrLeftCentreShare = 0.48;
constexpr double kWrapLeftEdgeSlack = 6.0;   // px the left edges of two wrapped lines differ
constexpr double kWrapMaxLineGap = 12.0;     // px between two wrapped lines of one bubble
constexpr double kRightHalfShare = 0.55;
constexpr double kLeftHalfShare = 0.45;
constexpr double kBlobHeightShare = 0.28;
constexpr int kMinBlobHeight = 280;
constexpr double kImageHeightShare = 0.9;
// A received bubble's tail, and its text inset, lie this far around the
// left edge the look measured for the received bubbles (px at 100 %).
constexpr double kMeasuredLeftEdgeSlackAt100 = 8.0;


// Shared by the column rules of one thread; the default width of 0 stands for nothing measured, so
// the fixed shares apply until a scope sets it.
thread_local MeasuredColumnEdges measured_edges;

// The measured edges, when they were measured on a screenshot this wide.
const MeasuredColumnEdges* measured_for(double img_w) {
  // The widths must match exactly: edges taken on a 1080 px wide screenshot are not used for a 720
  // px one, which falls back to the fixed shares.
  return measured_edges.img_w > 0 && measured_edges.img_w == img_w ? &measured_edges : nullptr;
}

// A picture that touches both columns or neither counts as left; only one that reaches the right
// column alone goes right.
Text media_side(bool at_left, bool at_right) { return at_right && !at_left ? U"right" : U"left"; }

Text general_side(TextView kind, double lx1, double lx2, double w) {
  const bool at_left = is_at_left_message_column(lx1, lx2, w);
  const bool at_right = is_at_right_message_column(lx1, lx2, w);
  const double cx = (lx1 + lx2) * 0.5;
  // A wide received bubble can reach the right limit too, so for messages the left edge decides
  // first; other kinds touching both columns fall through to the tests of the middle.
  if (kind == U"message" && at_left) return U"left";
  if (at_right && !at_left) return U"right";
  if (at_left && !at_right) return U"left";
  if (is_at_center_message_column(cx, w)) return U"center";
  // Reached when neither the columns nor the centre band settled the side. At width 1000 a middle
  // at 560 goes right and one at 440 goes left.
  if (cx >= w * kRightHalfShare) return U"right";
  if (cx <= w * kLeftHalfShare) return U"left";
  return U"center";
}

}  // namespace

// The old edges are saved before the body overwrites them, so scopes can nest; they have to close
// in reverse order, on the thread that opened them.
MeasuredColumnsScope::MeasuredColumnsScope(const MeasuredColumnEdges& edges) : previous_(measured_edges) {
  measured_edges = edges;
}
MeasuredColumnsScope::~MeasuredColumnsScope() { measured_edges = previous_; }

double chat_left_edge_max(double img_w) { return std::max(img_w * k::CHAT_LEFT_EDGE_MAX_RATIO, kMinLeftEdge); }
double chat_right_edge_min(double img_w) { return std::min(img_w * k::CHAT_RIGHT_EDGE_MIN_RATIO, img_w); }

double message_left_edge_max(double img_w) {
  const MeasuredColumnEdges* m = measured_for(img_w);
  // Measuring can only widen the column: with a fixed limit of 60, a measured 90 gives 90, while a
  // measured 40 leaves 60.
  return m && m->left_edge_max ? std::max(chat_left_edge_max(img_w), *m->left_edge_max) : chat_left_edge_max(img_w);
}
double message_right_edge_min(double img_w) {
  const MeasuredColumnEdges* m = measured_for(img_w);
  return m && m->right_edge_min ? std::min(chat_right_edge_min(img_w), *m->right_edge_min)
                                : chat_right_edge_min(img_w);
}
double chat_center_half_band(double img_w) {
  return std::max(img_w * k::CHAT_CENTER_BAND_RATIO, kMinCenterHalfBand);
}
double left_message_edge_max(double img_w) { return img_w * kLeftMediaEdgeShare; }

FRect rect_to_local(FRect rect, FPoint origin) {
  const double ox = trunc_px(origin.x), oy = trunc_px(origin.y);
  return {rect.x1 - ox, rect.y1 - oy, rect.x2 - ox, rect.y2 - oy};
}


bool is_at_left_message_column(double lx1, double, double img_w) { return lx1 <= message_left_edge_max(img_w); }
bool is_at_right_message_column(double, double lx2, double img_w) { return lx2 >= message_right_edge_min(img_w); }
bool starts_at_measured_left_column(double lx1) {
  const PageLook& look = page_look();
  return look.measured && look.left_column_x && lx1 <= *look.left_column_x + look.px(kMeasuredLeftEdgeSlackAt100);
}
bool is_inside_avatar_strip(double lx1, double lx2, double img_w) {
  const MeasuredColumnEdges* m = measured_for(img_w);
  if (!m) return false;
  // The whole box has to fit in the strip; a bubble that starts over the avatars but runs past
  // them is not inside.
  return (m->left_avatar_x2 && lx2 <= *m->left_avatar_x2) || (m->right_avatar_x1 && lx1 >= *m->right_avatar_x1);
}
bool is_at_center_message_column(double cx, double img_w) {
  return std::fabs(cx - img_w * 0.5) <= chat_center_half_band(img_w);
}

bool is_mid_zone_not_chat_column(double lx1, double lx2, double img_w) {
  const double cx = (lx1 + lx2) * 0.5;
  return !is_at_left_message_column(lx1, lx2, img_w) && !is_at_right_message_column(lx1, lx2, img_w) &&
         !is_at_center_message_column(cx, img_w);
}

bool ocr_box_in_left_column(const OcrBox& b, double img_w) {
  if (img_w <= 0) return b.cx() < 0;
  // This takes the fixed limit, so measured edges do not change how OCR boxes are split. Past it
  // the middle decides: at width 500 it must lie left of 240.
  if (b.x1 <= chat_left_edge_max(img_w) + kOcrLeftSlack) return true;
  return b.cx() < img_w * kOcrLeftCentreShare;
}

bool continues_right_bubble_line(const OcrBox& b, const Boxes& right, double img_w) {
  if (b.x1 <= chat_left_edge_max(img_w) + kOcrLeftSlack) return false;
  return std::any_of(right.begin(), right.end(), [&b](const OcrBox& above) {
    const double gap = b.y1 - above.y2;
    // Slightly overlapping boxes still count as wrapped: under a line ending at y 100, the next
    // may start anywhere from 94 to 112.
    return std::fabs(b.x1 - above.x1) <= kWrapLeftEdgeSlack && gap >= -kWrapLeftEdgeSlack && gap <= kWrapMaxLineGap;
  });
}

Text layout_side_from_local(double lx1, double lx2, double img_w, TextView kind) {
  if (kind == U"time") return U"";
  if (kind == U"system") return U"center";
  if (kind == U"image" || kind == U"video" || kind == U"media")
    return media_side(is_at_left_message_column(lx1, lx2, img_w), is_at_right_message_column(lx1, lx2, img_w));
  return general_side(kind, lx1, lx2, img_w);
}

Text layout_side_from_rect(FRect rect, FPoint origin, double img_w, TextView kind) {
  const FRect local = rect_to_local(rect, origin);
  return layout_side_from_local(local.x1, local.x2, img_w, kind);
}

int max_message_blob_height(double img_h) { return std::max(trunc_px(img_h * kBlobHeightShare), kMinBlobHeight); }
int max_chat_image_height(double img_h) {
  // Keeps the picture limit from dropping below the message limit: a view 300 px high gives 270 by
  // the share, raised to 280.
  return std::max(trunc_px(img_h * kImageHeightShare), max_message_blob_height(img_h));
}

double rect_iou_t(FRect a, FRect b) {
  const double iw = std::max(0.0, std::min(a.x2, b.x2) - std::max(a.x1, b.x1));
  const double ih = std::max(0.0, std::min(a.y2, b.y2) - std::max(a.y1, b.y1));
  const double inter = iw * ih;
  if (inter <= 0) return 0.0;
  // Areas count as at least one pixel, which keeps tiny rects from scoring high: two identical 0.5
  // x 0.5 rects give 0.25 / 1.75, about 0.14, not 1.
  const double area_a = std::max(1.0, (a.x2 - a.x1) * (a.y2 - a.y1));
  const double area_b = std::max(1.0, (b.x2 - b.x1) * (b.y2 - b.y1));
  return inter / (area_a + area_b - inter);
}

double item_rect_iou(const PseudoItem& a, const PseudoItem& b) { return rect_iou_t(to_frect(a.rect), to_frect(b.rect)); }

bool rect_contains(FRect outer, FRect inner) {
  return inner.x1 >= outer.x1 - 1 && inner.y1 >= outer.y1 - 1 && inner.x2 <= outer.x2 + 1 &&
         inner.y2 <= outer.y2 + 1;
}

bool rect_overlaps_image_like(FRect rect, const std::vector<FRect>& image_like, double min_iou) {
  return std::any_of(image_like.begin(), image_like.end(), [&](const FRect& r) {
    // Containment is tested apart from the overlap score because a small rect in a big picture
    // scores low: 20 x 20 inside 200 x 200 gives only 0.01.
    return rect_contains(r, rect) || rect_contains(rect, r) || rect_iou_t(rect, r) >= min_iou;
  });
}

bool allowed_blob_height(FRect rect, double max_blob_h, double max_image_h, const std::vector<FRect>& image_like) {
  const double limit = rect_overlaps_image_like(rect, image_like) ? max_image_h : max_blob_h;
  return rect.y2 - rect.y1 <= limit;
}

}  // namespace kx::chatlens
