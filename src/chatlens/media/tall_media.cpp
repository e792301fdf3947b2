#include "chatlens/media/tall_media.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/attribution/media_text.hpp"
#include "chatlens/senders/sender_rows.hpp"
#include "chatlens/geometry/valleys.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/media/row_texture.hpp"
#include "chatlens/media/video_items.hpp"
#include "chatlens/pixels/faint_frames.hpp"
#include "chatlens/pixels/play_icon.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "common/pysem/number.hpp"

namespace kx::chatlens {
namespace {

constexpr int kScanMinHeight = 180;
constexpr int kScanMinWidth = 40;
constexpr double kTextureShareOfMedian = 0.42;
constexpr double kMinTexture = 7.0;
constexpr double kScanStopShare = 0.42;   // rows above this share are never scanned
constexpr int kTexturedRun = 4;
constexpr int kContentMargin = 6;
constexpr double kMaxCutShare = 0.52;     // a cut keeps at least this share of the block
constexpr int kMinGapBelow = 18;
constexpr int kTallMinHeight = 240;
constexpr double kTallAspect = 1.05;
constexpr double kNicknameTopMargin = 44;
constexpr double kNicknameBottomMargin = 8;
constexpr int kTextCutMin = 20;
constexpr double kValleyFloorShare = 0.58;
constexpr int kValleyBottomMargin = 36;
constexpr int kMinContentHeight = 100;
constexpr int kMinCut = 16;
constexpr double kSameFrameIou = 0.85;

// The top of the highest nickname row read inside the block, away from its edges.
std::optional<int> nickname_row_cut(const Boxes& boxes, double img_w, int lx1, int ly1, int lx2, int ly2) {
  std::optional<double> top;
  for (const auto& [row_top, row_bottom] : interior_sender_rows_in_local_rect(lx1, ly1, lx2, ly2, boxes, static_cast<int>(img_w))) {
    (void)row_bottom;
    if (row_top > ly1 + kNicknameTopMargin && row_top < ly2 - kNicknameBottomMargin) top = top ? std::min(*top, row_top) : row_top;
  }
  if (!top) return std::nullopt;
  return static_cast<int>(*top) - 2;
}

// The lowest message gap in the lower part of the block cut so far.
std::optional<int> valley_cut(const cv::Mat& bgr, int lx1, int ly1, int lx2, int bottom) {
  std::vector<int> ys = find_texture_valley_ys_in_rect(bgr, IRect{lx1, ly1, lx2, bottom});
  const int floor = ly1 + static_cast<int>((bottom - ly1) * kValleyFloorShare);
  for (auto y = ys.rbegin(); y != ys.rend(); ++y)
    if (floor <= *y && *y <= bottom - kValleyBottomMargin) return *y - 2;
  return std::nullopt;
}

int trimmed_bottom(const cv::Mat& image, const Boxes& boxes, double img_w, int lx1, int ly1, int lx2, int ly2) {
  int bottom = ly2;
  if (!boxes.empty() && img_w > 0)
    if (auto cut = nickname_row_cut(boxes, img_w, lx1, ly1, lx2, ly2)) bottom = std::min(*cut, ly2);
  const IRect text_cut = trim_media_rect_before_text_ocr(IRect{lx1, ly1, lx2, ly2}, boxes, static_cast<int>(img_w));
  if (text_cut.y2 < ly2 - kTextCutMin) bottom = std::min(text_cut.y2, bottom);
  if (auto cut = valley_cut(image, lx1, ly1, lx2, bottom)) bottom = *cut;
  if (auto b = find_media_content_bottom_local(image, lx1, ly1, lx2, bottom); b && *b > ly1 + kMinContentHeight)
    bottom = std::min(*b, bottom);
  return bottom;
}

// The lowest bottom a video's rect keeps: the client draws the play mark
// at the thumbnail's centre, so the thumbnail reaches as far below the mark
// as it does above it.  `ly1` when no play mark shows.
int video_bottom_floor(const cv::Mat& image, int lx1, int ly1, int lx2, int ly2) {
  const FRect local{double(lx1), double(ly1), double(lx2), double(ly2)};
  const auto centre = video_play_mark_centre(image, local);
  if (!centre) return ly1;
  return std::min(ly2, static_cast<int>(std::lround(2 * centre->y - ly1)));
}

// Is the local rect a light picture framed by its faint ground
// (pixels/faint_frames.hpp)?  Its plain ground at the bottom is its own,
// no gap below it.
bool is_faint_frame(const cv::Mat& image, IRect local) {
  const std::vector<IRect> frames = faint_picture_frames(image, page_look());
  return std::any_of(frames.begin(), frames.end(),
                     [&](const IRect& f) { return rect_iou_t(to_frect(f), to_frect(local)) >= kSameFrameIou; });
}

}  // namespace

std::optional<int> find_media_content_bottom_local(const cv::Mat& bgr, int lx1, int ly1, int lx2, int ly2) {
  if (bgr.empty()) return std::nullopt;
  const int x1 = std::max(0, lx1), y1 = std::max(0, ly1), x2 = std::min(lx2, bgr.cols), y2 = std::min(ly2, bgr.rows);
  if (y2 - y1 < kScanMinHeight || x2 - x1 < kScanMinWidth) return std::nullopt;
  const std::vector<double> s = grey_row_deviation(bgr, x1, y1, x2, y2);
  const int n = static_cast<int>(s.size());
  const double thr = std::max(kTextureShareOfMedian * py::median(s), kMinTexture);
  int lowest = n - 1, run = 0;
  for (int y = n - 1; y > static_cast<int>(kScanStopShare * n); --y) {
    run = s[y] >= thr ? run + 1 : 0;
    if (run == kTexturedRun) {
      lowest = y + kTexturedRun - 1;
      break;
    }
  }
  const int b = y1 + std::min(n - 1, lowest + kContentMargin);
  if (b < y1 + static_cast<int>((y2 - y1) * kMaxCutShare) || b >= y2 - kMinGapBelow) return std::nullopt;
  return b;
}

Items trim_tall_media_bottom_gaps(const Items& items, const cv::Mat& image_bgr, FPoint origin, const Boxes& boxes,
                                  double img_w) {
  if (image_bgr.empty()) return items;
  const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    const int lx1 = it.rect.x1 - ox, ly1 = it.rect.y1 - oy, lx2 = it.rect.x2 - ox, ly2 = it.rect.y2 - oy;
    const int w = lx2 - lx1, h = ly2 - ly1;
    // A picture that holds its own print holds its lines, no bubble below it.
    if (!is_media_item(it) || holds_own_print(it) || h < std::max(static_cast<int>(w * kTallAspect), kTallMinHeight) ||
        is_faint_frame(image_bgr, IRect{lx1, ly1, lx2, ly2})) {
      out.push_back(it);
      continue;
    }
    // A video's duration badge is its own line, no text below it.
    const bool video = it.kind == U"video";
    const FRect local{double(lx1), double(ly1), double(lx2), double(ly2)};
    int bottom = trimmed_bottom(image_bgr, video ? without_badge_lines(boxes, local) : boxes, img_w, lx1, ly1, lx2, ly2);
    if (video) bottom = std::max(bottom, video_bottom_floor(image_bgr, lx1, ly1, lx2, ly2));
    if (const auto badge = video ? badge_bottom_in(boxes, local) : std::nullopt)
      bottom = std::max(bottom, std::min(ly2, static_cast<int>(std::ceil(*badge))));
    if (bottom >= ly2 - kMinCut) {
      out.push_back(it);
      continue;
    }
    PseudoItem cut = it;
    cut.rect.y2 = bottom + oy;
    out.push_back(std::move(cut));
  }
  return out;
}

}  // namespace kx::chatlens
