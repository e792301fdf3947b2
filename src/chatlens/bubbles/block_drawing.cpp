#include "chatlens/bubbles/block_drawing.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_counts.hpp"

namespace kx::chatlens {
namespace {

constexpr float kInkTolerances = 3.f;        // an ink pixel lies this many colour tolerances off the ground
constexpr double kStrokeAt100 = 3.0;         // the thickest stroke opened away, px at 100 %
constexpr double kMinDrawingGlyphs = 2.0;    // a drawing's least height and width, in glyph heights
constexpr double kMinDrawingFill = 0.3;      // of its box: a figure's flat areas cover at least this
constexpr double kSheetEdgeShare = 0.6;      // of a card's edges: its sheet's colour at least
constexpr double kMaxFillShare = 0.85;       // of a figure's box on the background: a bubble's fill at most
constexpr double kLineUnderSlackGlyphs = 0.25;  // a line under the drawing may reach up into it by this
constexpr double kPrintOverDrawingShare = 0.5;  // or stand over its lower part, below this share of its height
constexpr double kDrawingPartShare = 0.25;   // of the largest patch: a part of the drawing beside it at least
constexpr double kSideBySideShare = 0.5;     // of the lower part's height: the rows it shares with the largest
constexpr double kCentredGlyphs = 1.0;       // a centred line's middle stands this near the drawing's
constexpr double kCentredShare = 0.15;       // or this share of the drawing's width

int stroke_side(const PageLook& look) { return std::max(3, static_cast<int>(std::lround(look.px(kStrokeAt100))) | 1); }

template <class Visit>
void for_edge_band(const cv::Mat& bgr, cv::Rect r, int band, Visit visit) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    const bool edge_row = y < r.y + band || y >= r.y + r.height - band;
    for (int x = r.x; x < r.x + r.width; ++x)
      if (edge_row || x < r.x + band || x >= r.x + r.width - band) visit(p[x]);
  }
}

// The block's ground: the most frequent colour of the band along its edges
// (a card's sheet, a bubble's fill, or the background round a figure drawn
// straight on it), and the share of the band that shows it.
struct Ground {
  BgrF colour;
  double share = 0.0;
};

Ground ground_of(const cv::Mat& bgr, cv::Rect r, int band, const PageLook& look) {
  ColourCounts counts;
  for_edge_band(bgr, r, band, [&](const cv::Vec3b& p) { counts.add(colour_key(p), 1); });
  const cv::Vec3b c = colour_of(counts.most_frequent().value_or(0));
  const BgrF colour{float(c[0]), float(c[1]), float(c[2])};
  long total = 0, same = 0;
  for_edge_band(bgr, r, band, [&](const cv::Vec3b& p) {
    ++total;
    same += look.same_colour(p[0], p[1], p[2], colour);
  });
  return {colour, total == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(total)};
}

// Do the two boxes stand side by side: their rows overlapping by half the
// lower one's height at least (a drawing's shapes in a row, never a figure
// over a bubble under it)?
bool side_by_side(cv::Rect a, cv::Rect b) {
  const int shared = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return shared >= kSideBySideShare * std::min(a.height, b.height);
}

}  // namespace

bool stands_centred_under(const OcrBox& line, cv::Rect patch, double unit) {
  const double middle = patch.x + patch.width / 2.0;
  const double slack = std::max(kCentredGlyphs * unit, kCentredShare * patch.width);
  const double top = std::min(patch.y + patch.height - kLineUnderSlackGlyphs * unit,
                              std::max(patch.y + kPrintOverDrawingShare * patch.height, patch.y + kMinDrawingGlyphs * unit));
  return line.y1 >= top && std::abs(line.cx() - middle) <= slack;
}

std::optional<InkPatch> largest_ink_patch(const cv::Mat& bgr, IRect rect, const Boxes& lines, const PageLook& look,
                                          bool on_background) {
  const cv::Rect r = cv::Rect(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1) & cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (!look.measured || r.area() <= 0) return std::nullopt;
  const int stroke = stroke_side(look);
  // A block on the background with a sheet of its own (a card) is read
  // against its sheet; a figure drawn straight on the background, all of
  // whose pixels off the background are ink, shows no one colour along
  // its edges.
  const Ground ground = ground_of(bgr, r, stroke, look);
  const bool own_sheet = !on_background || (ground.share >= kSheetEdgeShare &&
                                            colour_gap(ground.colour, look.background) > look.colour_tolerance());
  const float gap = own_sheet ? kInkTolerances * look.colour_tolerance() : -1.f;
  const BackgroundPixels background(look);
  cv::Mat mask(r.height, r.width, CV_8U, cv::Scalar(0));
  for (int y = 0; y < r.height; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(r.y + y);
    auto* m = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < r.width; ++x) {
      const cv::Vec3b& px = p[r.x + x];
      m[x] = colour_gap(px[0], px[1], px[2], ground.colour) > gap && !background(px) ? 255 : 0;
    }
  }
  for (const OcrBox& b : lines) {
    const IRect box = box_pixels(b);
    const cv::Rect cut = cv::Rect(box.x1 - stroke - r.x, box.y1 - stroke - r.y, box.x2 - box.x1 + 2 * stroke,
                                  box.y2 - box.y1 + 2 * stroke) &
                         cv::Rect(0, 0, r.width, r.height);
    if (cut.area() > 0) mask(cut).setTo(0);
  }
  cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {stroke, stroke}));
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (best == 0 || stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA)) best = i;
  if (best == 0) return std::nullopt;
  const auto box_of = [&](int i) {
    return cv::Rect(r.x + stats.at<int>(i, cv::CC_STAT_LEFT), r.y + stats.at<int>(i, cv::CC_STAT_TOP),
                    stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
  };
  InkPatch out{box_of(best), stats.at<int>(best, cv::CC_STAT_AREA), box_of(best)};
  for (int i = 1; i < n; ++i)
    if (stats.at<int>(i, cv::CC_STAT_AREA) >= kDrawingPartShare * out.pixels && side_by_side(box_of(i), out.box))
      out.drawing |= box_of(i);
  return out;
}

bool shows_drawing_over_print(const cv::Mat& bgr, IRect rect, const Boxes& lines, bool on_background) {
  const PageLook& look = page_look();
  if (!look.measured || bgr.empty() || lines.empty()) return false;
  const double unit = look.glyph_unit(), least = kMinDrawingGlyphs * unit;
  // The drawing stands inside the block over every line: a block whose
  // lines start less than a drawing's height below its top (a text
  // bubble) shows none, and its ink is never read.
  const double top_line = std::min_element(lines.begin(), lines.end(), [](const OcrBox& a, const OcrBox& b) {
                            return a.y1 < b.y1;
                          })->y1;
  if (top_line + kLineUnderSlackGlyphs * unit - std::max(rect.y1, 0) < least) return false;
  const std::optional<InkPatch> patch = largest_ink_patch(bgr, rect, lines, look, on_background);
  if (!patch) return false;
  const cv::Rect& box = patch->box;
  if (box.width < least || box.height < least || patch->pixels < kMinDrawingFill * box.area()) return false;
  // On the background, a bubble whose lines the engine missed is a patch of
  // its flat fill; a figure shows an outline and colours of its own.
  if (on_background && fill_share(bgr, box, look) - background_share(bgr, box, look) > kMaxFillShare) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](const OcrBox& b) { return stands_centred_under(b, patch->drawing, unit); });
}

}  // namespace kx::chatlens
