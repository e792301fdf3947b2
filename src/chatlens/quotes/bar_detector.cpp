#include "chatlens/quotes/bar_detector.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {
namespace {

// Bar pixels: summed difference from the background, greyness, lightness.
constexpr int kBarMinDiff = 15;
constexpr int kBarMaxDiff = 110;
constexpr int kBarMaxChannelSpread = 25;
constexpr int kBarMaxLighter = 2;
// On a measured page a bar may be darker: down to this share of the way
// from the bubble's colour to the body text's ink (a quote's grey text lies
// further than that).
constexpr double kBarShareOfInkGap = 1.0 / 3.0;

// Crop and probe geometry of the detector.
constexpr int kMinCropWidth = 40;
constexpr int kMinCropHeight = 18;
constexpr double kBandTopRatio = 0.06;
constexpr double kBandBottomRatio = 0.62;
constexpr int kMinBandHeight = 12;
constexpr double kProbeWidthRatio = 0.22;
constexpr int kMinProbeRight = 14;
constexpr int kFirstProbeColumn = 2;

// Acceptance of the best column.
constexpr int kShortCropHeight = 48;
constexpr double kShortCropMinRatio = 0.58;
constexpr double kMinRatio = 0.48;
constexpr int kMinExtent = 10;
constexpr int kBarRunMaxGap = 2;
constexpr double kMinExtentRatio = 0.22;
constexpr double kPanelFreeMinRatio = 0.72;
constexpr int kPanelFreeMinHeight = 72;

// Background sampling regions.
constexpr double kUpperRegionBottom = 0.55;
constexpr double kUpperRegionLeft = 0.45;
constexpr int kRegionMinEdge = 8;
constexpr int kLowerRegionMinCropHeight = 56;
constexpr double kLowerRegionTop = 0.58;
constexpr double kLowerRegionLeft = 0.42;
constexpr int kLowerRegionMinValues = 12;

// Inset panel regions.
constexpr int kPanelMinHeight = 24;
constexpr int kPanelMinWidth = 60;
constexpr int kPanelMinSplit = 24;
constexpr double kPanelSplitRatio = 0.42;
constexpr int kPanelSplitRightMargin = 8;
constexpr int kPanelBarMinColumn = 4;
constexpr int kPanelBarMinSplit = 20;
constexpr int kPanelBarSplitOffset = 12;
constexpr double kPanelRightRatio = 0.58;
constexpr int kPanelRightGap = 8;
constexpr double kPanelTopRatio = 0.05;
constexpr double kPanelBottomRatio = 0.62;
constexpr int kPanelLeftStart = 4;
constexpr int kPanelMinValues = 24;
constexpr int kPanelMinDarker = 8;
constexpr double kGroundRankShare = 0.75;  // a region's ground ranks this far up its pixels (ink lies under it)

// How a bar pixel's lightness is judged against the bubble's colour: channel
// by channel (a white or grey bubble), or on a measured page with a coloured
// bubble against its lightest channel and below the chat background's
// lightness (`chat_light`, in the rule's scale): a neutral grey bar on a
// green panel is darker than the panel as a whole, not in its blue channel.
template <class T>
struct BarLightness {
  bool coloured = false;
  T chat_light = T(0);
};

// The bar-pixel rule on values scaled by `s`: raw levels with s = 1, or the
// doubled integer form the scan uses (medians may end in .5) with s = 2.
template <class T>
bool bar_pixel_rule(T b, T g, T r, const T bg[3], T s, T max_diff = T(kBarMaxDiff),
                    const BarLightness<T>& lightness = {}) {
  const auto dist = [](T a, T c) { return a > c ? a - c : c - a; };
  const T d = dist(b, bg[0]) + dist(g, bg[1]) + dist(r, bg[2]);
  if (d < kBarMinDiff * s || d > max_diff * s) return false;
  if (dist(r, g) > kBarMaxChannelSpread * s || dist(g, b) > kBarMaxChannelSpread * s) return false;
  if (lightness.coloured) {
    const T lightest = std::max({bg[0], bg[1], bg[2]}) + kBarMaxLighter * s;
    return b <= lightest && g <= lightest && r <= lightest && b + g + r < lightness.chat_light;
  }
  return b <= bg[0] + kBarMaxLighter * s && g <= bg[1] + kBarMaxLighter * s && r <= bg[2] + kBarMaxLighter * s;
}

// Is the doubled colour `bg` a coloured (not neutral) one?
bool is_coloured(const int bg[3]) {
  return std::max({bg[0], bg[1], bg[2]}) - std::min({bg[0], bg[1], bg[2]}) > 2 * kBarMaxChannelSpread;
}

// The lightness rule for the doubled bubble colour `bg` on the page in force.
BarLightness<int> bar_lightness(const int bg[3]) {
  const PageLook& look = page_look();
  if (!look.measured || !is_coloured(bg)) return {};
  const BgrF& chat = look.background;
  return {true, static_cast<int>(2.f * (chat.b + chat.g + chat.r - look.colour_tolerance()))};
}

// Is the pixel the bubble's own colour (within the bar rule's least
// difference of the doubled background `bg`)?
bool is_bubble_pixel(const std::uint8_t* p, const int bg[3]) {
  const int d = std::abs(2 * p[0] - bg[0]) + std::abs(2 * p[1] - bg[1]) + std::abs(2 * p[2] - bg[2]);
  return d < kBarMinDiff * 2;
}

// Per-channel 256-bin histograms of a region; medians come out doubled (the
// sum of the two middle values for an even count), so they stay integers.
struct RegionHistogram {
  std::array<std::array<std::uint32_t, 256>, 3> bins{};
  long count = 0;

  RegionHistogram(const cv::Mat& img, int r0, int r1, int c0, int c1) {
    r0 = std::max(r0, 0);
    c0 = std::max(c0, 0);
    r1 = std::min(r1, img.rows);
    c1 = std::min(c1, img.cols);
    if (r1 <= r0 || c1 <= c0) return;
    for (int y = r0; y < r1; ++y) {
      const std::uint8_t* p = img.ptr<std::uint8_t>(y) + 3 * c0;
      for (int x = c0; x < c1; ++x, p += 3) {
        ++bins[0][p[0]];
        ++bins[1][p[1]];
        ++bins[2][p[2]];
      }
    }
    count = static_cast<long>(r1 - r0) * (c1 - c0);
  }

  // Value of the channel at 0-based rank k.
  int at_rank(int ch, long k) const {
    long seen = 0;
    for (int v = 0; v < 256; ++v) {
      seen += bins[ch][v];
      if (seen > k) return v;
    }
    return 255;
  }

  int doubled_median(int ch) const {
    const long hi = count / 2;
    const long lo = count % 2 ? hi : hi - 1;
    return at_rank(ch, lo) + at_rank(ch, hi);
  }

  std::array<int, 3> doubled_medians() const {
    return {doubled_median(0), doubled_median(1), doubled_median(2)};
  }

  // The channel's value a share of the way up its ranks, doubled: above
  // the median, a ground's colour still where glyphs cover half of it (ink
  // lies darker than the ground it is drawn on).
  int doubled_at_share(int ch, double share) const {
    return 2 * at_rank(ch, std::min(count - 1, static_cast<long>(static_cast<double>(count) * share)));
  }

  std::array<int, 3> doubled_grounds() const {
    return {doubled_at_share(0, kGroundRankShare), doubled_at_share(1, kGroundRankShare),
            doubled_at_share(2, kGroundRankShare)};
  }
};

using Doubled = std::array<int, 3>;

int channel_sum(const Doubled& d) { return d[0] + d[1] + d[2]; }

// The largest summed difference of a bar pixel from the doubled bubble
// colour `bg`: the fixed one, or on a measured page with a body ink the
// share of the way to that ink when it is larger.
int bar_max_diff(const Doubled& bg) {
  const PageLook& look = page_look();
  if (!look.measured || !look.body_ink) return kBarMaxDiff;
  const BgrF fill{bg[0] / 2.f, bg[1] / 2.f, bg[2] / 2.f};
  const int to_ink = static_cast<int>(colour_gap(fill, *look.body_ink) * kBarShareOfInkGap);
  return std::max(kBarMaxDiff, to_ink);
}

// Where a bar that reaches the probe band's last row really ends: its
// column followed further down while it shows bar pixels (gaps bridged),
// on a measured page; the band's last row otherwise, as the band reads it.
int bar_run_end(const cv::Mat& patch, int column, int band_end_row, const Doubled& bg, int max_diff) {
  if (!page_look().measured) return band_end_row;
  const BarLightness<int> lightness = bar_lightness(bg.data());
  int end = band_end_row;
  for (int y = band_end_row + 1; y < patch.rows && y - end <= kBarRunMaxGap + 1; ++y) {
    const std::uint8_t* p = patch.ptr<std::uint8_t>(y) + 3 * column;
    if (bar_pixel_rule<int>(2 * p[0], 2 * p[1], 2 * p[2], bg.data(), 2, max_diff, lightness)) end = y;
  }
  return end;
}

Doubled doubled_background(const cv::Mat& patch) {
  const int ph = patch.rows;
  const int pw = patch.cols;
  const RegionHistogram upper(patch, 0, std::max(kRegionMinEdge, static_cast<int>(ph * kUpperRegionBottom)),
                              std::max(kRegionMinEdge, static_cast<int>(pw * kUpperRegionLeft)), pw);
  std::optional<Doubled> best;
  if (upper.count >= 1) best = upper.doubled_medians();
  if (ph >= kLowerRegionMinCropHeight) {
    const RegionHistogram lower(patch, static_cast<int>(ph * kLowerRegionTop), ph,
                                std::max(kRegionMinEdge, static_cast<int>(pw * kLowerRegionLeft)), pw);
    if (lower.count * 3 >= kLowerRegionMinValues) {
      const Doubled cand = lower.doubled_medians();
      if (!best || channel_sum(cand) > channel_sum(*best)) best = cand;
    }
  }
  if (best) return *best;
  return RegionHistogram(patch, 0, ph, 0, pw).doubled_medians();
}

void require_patch(const cv::Mat& patch) {
  if (patch.empty()) throw std::invalid_argument("patch must hold at least one pixel");
  require_bgr_image_or_none(patch, "patch");
}

bool inset_panel(const cv::Mat& patch, std::optional<int> bar_x) {
  const int ph = patch.rows;
  const int pw = patch.cols;
  if (ph < kPanelMinHeight || pw < kPanelMinWidth) return false;
  int split = std::min(std::max(kPanelMinSplit, static_cast<int>(pw * kPanelSplitRatio)), pw - kPanelSplitRightMargin);
  if (bar_x && *bar_x > kPanelBarMinColumn)
    split = std::min(split, std::max(kPanelBarMinSplit, *bar_x + kPanelBarSplitOffset));
  const int right_start = std::max(static_cast<int>(pw * kPanelRightRatio), split + kPanelRightGap);
  const int r0 = static_cast<int>(ph * kPanelTopRatio);
  const int r1 = static_cast<int>(ph * kPanelBottomRatio);
  const RegionHistogram left(patch, r0, r1, kPanelLeftStart, split);
  const RegionHistogram right(patch, r0, r1, right_start, pw);
  if (left.count * 3 < kPanelMinValues || right.count * 3 < kPanelMinValues) return false;
  // right sum - 8 > left sum, on the doubled colours of the two grounds
  // (a dense run of glyphs darkens a region's median, not its ground).
  return channel_sum(right.doubled_grounds()) - 2 * kPanelMinDarker > channel_sum(left.doubled_grounds());
}

// Hits of one probe column over the band, and where its longest run of
// hits (gaps of up to kBarRunMaxGap rows bridged) ends: the bar's own end,
// whatever stray hits the reply's glyphs give further down.
struct ColumnHits {
  int count = 0;
  int first = -1;
  int last = -1;
  int run_first = -1;
  int longest_run = 0;
  int run_end = -1;

  void add(int i) {
    if (count++ == 0 || i - last > kBarRunMaxGap + 1) run_first = i;
    if (count == 1) first = i;
    last = i;
    if (i - run_first + 1 > longest_run) {
      longest_run = i - run_first + 1;
      run_end = i;
    }
  }
};

// The detector on a rect already clipped to the image and large enough.
std::optional<QuoteBarInfo> scan_clipped(const cv::Mat& bgr, IRect r) {
  const cv::Mat patch = bgr(cv::Range(r.y1, r.y2), cv::Range(r.x1, r.x2));
  const int ph = patch.rows;
  const int pw = patch.cols;
  const Doubled bg = doubled_background(patch);
  const int max_diff = bar_max_diff(bg);
  const BarLightness<int> lightness = bar_lightness(bg.data());

  const int ys = static_cast<int>(ph * kBandTopRatio);
  const int ye = std::max(static_cast<int>(ph * kBandBottomRatio), ys + kMinBandHeight);
  const int band_h = ye - ys;
  const int xe = std::min(std::max(kMinProbeRight, static_cast<int>(pw * kProbeWidthRatio)), pw - 2);

  std::vector<ColumnHits> cols(static_cast<std::size_t>(std::max(xe, 0)));
  for (int i = 0; i < band_h; ++i) {
    const std::uint8_t* row = patch.ptr<std::uint8_t>(ys + i);
    // A bar lies inside the bubble's body: bubble colour on its left in the
    // same row.  The chat background beside a bubble (left of its body, round
    // its tail) has none and is no bar, however grey it is.
    bool inside_body = false;
    for (int c = 0; c < kFirstProbeColumn && c < xe; ++c)
      inside_body = inside_body || is_bubble_pixel(row + 3 * c, bg.data());
    const std::uint8_t* p = row + 3 * kFirstProbeColumn;
    for (int c = kFirstProbeColumn; c < xe; ++c, p += 3) {
      const bool hit =
          inside_body && bar_pixel_rule<int>(2 * p[0], 2 * p[1], 2 * p[2], bg.data(), 2, max_diff, lightness);
      inside_body = inside_body || is_bubble_pixel(p, bg.data());
      if (!hit) continue;
      cols[static_cast<std::size_t>(c)].add(i);
    }
  }

  // The column with the most hits; the leftmost one on a tie.
  int best = -1;
  int best_count = 0;
  for (int c = kFirstProbeColumn; c < xe; ++c) {
    const int count = cols[static_cast<std::size_t>(c)].count;
    if (count > best_count) {
      best = c;
      best_count = count;
    }
  }
  if (best < 0) return std::nullopt;
  const ColumnHits& h = cols[static_cast<std::size_t>(best)];
  const double ratio = static_cast<double>(h.count) / band_h;
  const double min_ratio = ph < kShortCropHeight ? kShortCropMinRatio : kMinRatio;
  if (ratio < min_ratio) return std::nullopt;
  if (h.last - h.first + 1 < std::max(kMinExtent, static_cast<int>(band_h * kMinExtentRatio))) return std::nullopt;
  // Only a short crop with a thin bar needs the inset panel to confirm it.
  if (ratio < kPanelFreeMinRatio && ph < kPanelFreeMinHeight && !inset_panel(patch, best)) return std::nullopt;
  int end = ys + h.run_end;
  if (h.run_end == band_h - 1) end = bar_run_end(patch, best, end, bg, max_diff);
  return QuoteBarInfo{r.x1 + best, r.y1 + end, ratio};
}

// The rect clipped to the image, or none when too small to examine.
std::optional<IRect> clip_probe_rect(const cv::Mat& bgr, IRect rect) {
  const IRect r{std::max(0, rect.x1), std::max(0, rect.y1), std::min(bgr.cols, rect.x2), std::min(bgr.rows, rect.y2)};
  if (r.x2 < r.x1 || r.y2 < r.y1 || r.x2 - r.x1 < kMinCropWidth || r.y2 - r.y1 < kMinCropHeight) return std::nullopt;
  return r;
}

}  // namespace

bool is_quote_vertical_bar_pixel(const BgrValues& pixel, const BgrValues& bg) {
  const double b = static_cast<double>(static_cast<long long>(pixel[0]));
  const double g = static_cast<double>(static_cast<long long>(pixel[1]));
  const double r = static_cast<double>(static_cast<long long>(pixel[2]));
  return bar_pixel_rule<double>(b, g, r, bg.data(), 1.0);
}

BgrValues sample_bubble_background(const cv::Mat& patch) {
  require_patch(patch);
  const Doubled d = doubled_background(patch);
  return {d[0] / 2.0, d[1] / 2.0, d[2] / 2.0};
}

bool has_quote_inset_panel(const cv::Mat& patch, std::optional<int> bar_x) {
  if (patch.empty()) return false;
  require_bgr_image_or_none(patch, "patch");
  return inset_panel(patch, bar_x);
}

std::optional<QuoteBarInfo> detect_quote_vertical_bar(const cv::Mat& bgr, IRect rect) {
  QuoteBarScanner scanner(bgr);
  return scanner.detect(rect);
}

QuoteBarScanner::QuoteBarScanner(const cv::Mat& bgr) : bgr_(bgr) { require_bgr_image_or_none(bgr_, "bgr"); }

std::optional<QuoteBarInfo> QuoteBarScanner::detect(IRect rect) {
  if (bgr_.empty()) return std::nullopt;
  const std::optional<IRect> clipped = clip_probe_rect(bgr_, rect);
  if (!clipped) return std::nullopt;
  for (const auto& [seen_rect, answer] : seen_)
    if (seen_rect == *clipped) return answer;
  // Within an analysis, the passes' asks about one probe share one scan.
  const IRect& r = *clipped;
  const std::string question = "quote_bar " + std::to_string(r.x1) + ',' + std::to_string(r.y1) + ',' +
                               std::to_string(r.x2) + ',' + std::to_string(r.y2);
  std::optional<QuoteBarInfo> answer = detect_once<std::optional<QuoteBarInfo>>(
      question, bgr_(cv::Range(r.y1, r.y2), cv::Range(r.x1, r.x2)), [&] { return scan_clipped(bgr_, r); });
  seen_.emplace_back(*clipped, answer);
  return answer;
}

}  // namespace kx::chatlens
