#include "chatlens/pixels/glyph_bubble.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chatlens/core/image_checks.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {
namespace {

// Sizes at 100 % display scale, as pixels of the screenshot through its look.
constexpr double kMaxPaddingAt100 = 22.0;  // a short bubble's fill beyond its glyphs, any side
constexpr double kMinRingShare = 0.75;     // share of the ring round the box on one bubble fill
// The walks' quantile taken for a side: low, so that the bubble's tail,
// which widens it on some of the glyph rows, does not count.
constexpr double kSideQuantile = 0.25;

// The bubble fill most of the one-pixel ring just outside the box shows, or
// none when no fill takes kMinRingShare of it.
std::optional<Fill> ringing_fill(const cv::Mat& bgr, IRect box, const PageLook& look) {
  int received = 0, own = 0, total = 0;
  const auto count = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= bgr.cols || y >= bgr.rows) return;
    ++total;
    const Fill f = fill_of(bgr.at<cv::Vec3b>(y, x), look);
    received += f == Fill::kReceived;
    own += f == Fill::kOwn;
  };
  for (int x = box.x1 - 1; x <= box.x2; ++x) count(x, box.y1 - 1), count(x, box.y2);
  for (int y = box.y1; y < box.y2; ++y) count(box.x1 - 1, y), count(box.x2, y);
  if (total == 0) return std::nullopt;
  const int best = std::max(received, own);
  if (best < kMinRingShare * total) return std::nullopt;
  return received >= own ? Fill::kReceived : Fill::kOwn;
}

// Steps from (x, y) by (dx, dy) while the pixels show `fill`, at most
// `reach` steps: the steps taken, or reach + 1 when the fill runs on.
int fill_run(const cv::Mat& bgr, int x, int y, int dx, int dy, int reach, Fill fill, const PageLook& look) {
  for (int step = 0; step <= reach; ++step) {
    const int px = x + dx * step, py = y + dy * step;
    if (px < 0 || py < 0 || px >= bgr.cols || py >= bgr.rows) return step;
    if (fill_of(bgr.at<cv::Vec3b>(py, px), look) != fill) return step;
  }
  return reach + 1;
}

int low_quantile(std::vector<int> runs) {
  const auto at = runs.begin() + static_cast<std::ptrdiff_t>(kSideQuantile * (runs.size() - 1));
  std::nth_element(runs.begin(), at, runs.end());
  return *at;
}

// The low quantile run of `fill` out of the box across each row (dy == 0) or
// column (dx == 0) of the box, starting just outside it.
int side_run(const cv::Mat& bgr, IRect box, int dx, int dy, int reach, Fill fill, const PageLook& look) {
  std::vector<int> runs;
  if (dy == 0) {
    const int x = dx < 0 ? box.x1 - 1 : box.x2;
    for (int y = box.y1; y < box.y2; ++y) runs.push_back(fill_run(bgr, x, y, dx, 0, reach, fill, look));
  } else {
    const int y = dy < 0 ? box.y1 - 1 : box.y2;
    for (int x = box.x1; x < box.x2; ++x) runs.push_back(fill_run(bgr, x, y, 0, dy, reach, fill, look));
  }
  return low_quantile(std::move(runs));
}

Text without_blanks(TextView text) {
  Text out;
  for (char32_t c : text)
    if (!py::is_space(c)) out.push_back(c);
  return out;
}

// The item's glyph box: its own OCR lines on its rect, or the rect.
IRect glyph_box_of(const PseudoItem& item, IRect local, const Boxes& boxes) {
  const Text name = without_blanks(item.name);
  std::optional<IRect> box;
  for (const OcrBox& b : boxes) {
    const Text line = without_blanks(b.text);
    if (line.empty() || name.find(line) == Text::npos) continue;
    if (b.cx() < local.x1 || b.cx() > local.x2 || b.cy() < local.y1 || b.cy() > local.y2) continue;
    const IRect r = box_pixels(b);
    box = box ? IRect{std::min(box->x1, r.x1), std::min(box->y1, r.y1), std::max(box->x2, r.x2),
                      std::max(box->y2, r.y2)}
              : r;
  }
  return box.value_or(local);
}

}  // namespace

bool is_short_glyph_text(TextView text) {
  const std::size_t chars = without_blanks(text).size();
  return chars >= 1 && chars <= kMaxShortGlyphChars;
}

std::optional<IRect> bubble_fill_around_glyphs(const cv::Mat& bgr, IRect glyph_box) {
  if (bgr.empty()) return std::nullopt;
  require_bgr_image(bgr, "bgr");
  const IRect box{std::max(glyph_box.x1, 0), std::max(glyph_box.y1, 0), std::min(glyph_box.x2, bgr.cols),
                  std::min(glyph_box.y2, bgr.rows)};
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return std::nullopt;
  const PageLook look = look_for(bgr);
  const std::optional<Fill> fill = ringing_fill(bgr, box, look);
  if (!fill) return std::nullopt;
  const int reach = std::max(1, static_cast<int>(std::lround(look.px(kMaxPaddingAt100))));
  const int left = side_run(bgr, box, -1, 0, reach, *fill, look);
  const int right = side_run(bgr, box, 1, 0, reach, *fill, look);
  const int up = side_run(bgr, box, 0, -1, reach, *fill, look);
  const int down = side_run(bgr, box, 0, 1, reach, *fill, look);
  if (std::max({left, right, up, down}) > reach) return std::nullopt;
  return IRect{box.x1 - 1 - left + 1, box.y1 - 1 - up + 1, box.x2 + right, box.y2 + down};
}

PseudoItem with_short_bubble_rect(const PseudoItem& item, const cv::Mat& bgr, FPoint origin, const Boxes& boxes) {
  if (bgr.empty() || item.kind != U"message" || !is_short_glyph_text(item.name)) return item;
  const IRect local = item_local_rect(item, origin);
  const std::optional<IRect> bubble = bubble_fill_around_glyphs(bgr, glyph_box_of(item, local, boxes));
  if (!bubble) return item;
  PseudoItem out = item;
  const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
  out.rect = {bubble->x1 + ox, bubble->y1 + oy, bubble->x2 + ox, bubble->y2 + oy};
  return out;
}

Items with_short_bubble_rects(const Items& items, const cv::Mat& bgr, FPoint origin, const Boxes& boxes) {
  Items out;
  out.reserve(items.size());
  for (const PseudoItem& it : items) out.push_back(with_short_bubble_rect(it, bgr, origin, boxes));
  return out;
}

}  // namespace kx::chatlens
