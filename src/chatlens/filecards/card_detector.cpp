#include "chatlens/filecards/card_detector.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/layout/columns.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageWidth = 40;
constexpr int kMinSampledSide = 3;  // the background estimate samples row and column 2
// A card pixel is slightly off the background: the channel differences sum
// to more than kMinDiff and at most kMaxDiff.
constexpr float kMinDiff = 10.0f;
constexpr float kMaxDiff = 100.0f;
constexpr int kCloseKernel = 5;
constexpr int kCloseIterations = 2;
constexpr int kMinCardWidth = 80;
constexpr int kMinCardHeight = 28;
constexpr int kMaxCardHeight = 120;
constexpr double kMaxCardWidthShare = 0.72;
constexpr double kMinCardRatio = 1.8;
// A card drawn at a larger display scale (up to twice the size) is taller
// than kMaxCardHeight but keeps a file card's own wide shape.
constexpr int kMaxScaledCardHeight = 2 * kMaxCardHeight;
constexpr double kMinScaledCardRatio = 2.4;
// A row of the closed mask that covers this share of the blob's width is the
// card's own fill; rows above the first one are a nickname row drawn just
// above the card and joined to it by the closing, and are not the card.
constexpr double kMinFillRowShare = 0.9;
// A card's fill covers at least this share of its box; its name, size and
// icon take the rest.
constexpr double kMinBoxFillShare = 0.5;

// Too small to sample the background, or narrower than the caller says.
bool image_too_small(const cv::Mat& bgr, int img_w) {
  return bgr.rows < kMinSampledSide || bgr.cols < kMinSampledSide || bgr.cols < img_w;
}

// The pixels near the background `bg`: the sum of the channel differences
// from it above kMinDiff and at most kMaxDiff.
cv::Mat near_background_mask(const cv::Mat& bgr, const BgrF& bg) {
  return background_band_mask(bgr, bg, kMinDiff, kMaxDiff, bgr.cols);
}

bool has_card_shape(const cv::Rect& r, int image_w) {
  if (r.width < kMinCardWidth || r.height < kMinCardHeight || r.height > kMaxScaledCardHeight) return false;
  if (r.width > image_w * kMaxCardWidthShare) return false;
  const double ratio = double(r.width) / std::max(r.height, 1);
  return ratio >= (r.height > kMaxCardHeight ? kMinScaledCardRatio : kMinCardRatio);
}

bool contains(IRect outer, IRect inner) { return rect_contains(to_frect(outer), to_frect(inner)); }

// Of nested cards only the outermost stays.
Cards drop_nested(const Cards& sorted) {
  Cards out;
  for (const auto& r : sorted) {
    if (std::any_of(out.begin(), out.end(), [&r](IRect o) { return contains(o, r); })) continue;
    std::erase_if(out, [&r](IRect o) { return contains(r, o); });
    out.push_back(r);
  }
  return out;
}

int first_fill_row(const cv::Mat& closed, const cv::Rect& r) {
  const int min_count = static_cast<int>(std::ceil(r.width * kMinFillRowShare));
  for (int y = r.y; y < r.y + r.height; ++y)
    if (cv::countNonZero(closed(cv::Rect(r.x, y, r.width, 1))) >= min_count) return y;
  return r.y;
}

// The blob's bounding box from its first fill row down; the nickname row
// starts left of the card, so the sides are measured again below it.
cv::Rect card_box_below_nickname(const cv::Mat& closed, const std::vector<cv::Point>& contour) {
  const cv::Rect r = cv::boundingRect(contour);
  const int top = first_fill_row(closed, r);
  if (top == r.y) return r;
  const cv::Rect below(r.x, top, r.width, r.y + r.height - top);
  const cv::Rect ink = cv::boundingRect(closed(below));
  return {below.x + ink.x, below.y + ink.y, ink.width, ink.height};
}

// A card's pixels: slightly off the background.  A card is white on either
// side of the view; an own bubble's light blue or green, as near the
// background as the card's white, is no card.
cv::Mat card_fill_mask(const cv::Mat& bgr, const BgrF& bg, const PageLook& look) {
  cv::Mat mask = near_background_mask(bgr, bg);
  if (look.own_fill) clear_where_fill(mask, bgr, Fill::kOwn, look);
  return mask;
}

// The fill closed over its glyphs and icon.  The closing may bridge the band
// of background that parts a card from the bubble stacked right above or
// below it: the background's pixels are taken out again, so each keeps its
// own blob.
cv::Mat closed_card_fill(const cv::Mat& fill, const cv::Mat& bgr, const PageLook& look) {
  cv::Mat closed;
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kCloseKernel, kCloseKernel));
  cv::morphologyEx(fill, closed, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), kCloseIterations);
  if (look.measured) clear_where_fill(closed, bgr, Fill::kBackground, look);
  return closed;
}

// Does the fill cover most of the box, as a card's does around its text and
// icon?  The thin edge that blends an own bubble into the background
// closes into a ring that covers little of its box.
bool fill_covers_box(const cv::Mat& bgr, const cv::Rect& r, const BgrF& bg, const PageLook& look) {
  return cv::countNonZero(card_fill_mask(bgr(r), bg, look)) >= kMinBoxFillShare * r.area();
}

Cards detect_uncached(const cv::Mat& bgr) {
  // The analysis's measured look; a call on its own reads the mask alone.
  const PageLook& look = page_look();
  const BgrF bg = chat_background(bgr);
  const cv::Mat closed = closed_card_fill(card_fill_mask(bgr, bg, look), bgr, look);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(closed, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  Cards cards;
  for (const auto& contour : contours) {
    const cv::Rect r = card_box_below_nickname(closed, contour);
    if (has_card_shape(r, bgr.cols) && fill_covers_box(bgr, r, bg, look))
      cards.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
  }
  std::stable_sort(cards.begin(), cards.end(),
                   [](IRect a, IRect b) { return std::pair(a.y1, a.x1) < std::pair(b.y1, b.x1); });
  return drop_nested(cards);
}

}  // namespace

Cards detect_file_card_rects(const cv::Mat& bgr, int img_w) {
  if (bgr.empty() || img_w < kMinImageWidth) return {};
  require_bgr_or_empty(bgr, "_detect_file_card_rects");
  if (image_too_small(bgr, img_w)) return {};
  return detect_once<Cards>("file_card_rects", bgr, [&] { return detect_uncached(bgr); });
}

}  // namespace kx::chatlens
