#include "chatlens/cropocr/short_reply_glyphs.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/look/text_look.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

// An ink pixel lies this many colour tolerances off the bubble's fill.
constexpr float kInkGapTolerances = 3.f;
// A part of a glyph's core has at least this many pixels.
constexpr int kMinPartPixels = 2;
// At most this many characters make a reply of strokes.
constexpr std::size_t kMaxStrokeChars = 3;

// Letters whose lower case is a smaller copy of the upper case.
constexpr std::u32string_view kSameOutlineLetters = U"cosuvwxzCOSUVWXZ";
// What an engine reads for a stroke with or without a dot.
constexpr std::u32string_view kStrokeReadings = U"il1I!|！";

struct Span {
  int y1 = 0, y2 = 0;
  int height() const { return y2 - y1; }
};

// One glyph of the reply's ink: the vertical extents of its parts, top to
// bottom (parts that share columns).
struct Glyph {
  int x1 = 0, x2 = 0;
  std::vector<Span> parts;
  int height() const { return parts.back().y2 - parts.front().y1; }
};

// The fill of the bubble most of `r` shows, as the look measured it.
std::optional<BgrF> bubble_fill_in(const cv::Mat& bgr, IRect r, const PageLook& look) {
  int received = 0, own = 0;
  for (int y = r.y1; y < r.y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x1; x < r.x2; ++x) {
      const Fill f = fill_of(row[x], look);
      received += f == Fill::kReceived;
      own += f == Fill::kOwn;
    }
  }
  if (received == 0 && own == 0) return std::nullopt;
  return received >= own ? look.received_fill : look.own_fill;
}

// The glyphs' cores in `r` on the fill `fill`, as a 0/255 mask of `r`.
std::optional<cv::Mat> glyph_cores(const cv::Mat& bgr, IRect r, const BgrF& fill, const PageLook& look) {
  const std::optional<BgrF> ink = darkest_ink(bgr, r, fill, kInkGapTolerances * look.colour_tolerance(), false);
  if (!ink) return std::nullopt;
  const float core = kGlyphCoreShare * colour_gap(*ink, fill);
  cv::Mat mask(r.y2 - r.y1, r.x2 - r.x1, CV_8U, cv::Scalar(0));
  for (int y = r.y1; y < r.y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x1; x < r.x2; ++x)
      if (colour_gap(row[x][0], row[x][1], row[x][2], fill) >= core) mask.at<std::uint8_t>(y - r.y1, x - r.x1) = 255;
  }
  return mask;
}

// The glyphs of a core mask, left to right: its connected parts, those that
// share columns joined into one glyph.  A part that touches the mask's
// border is the bubble's edge or what lies beyond it (a glyph stands inside
// its bubble's padding), a single pixel a stray one.
std::vector<Glyph> glyphs_of(const cv::Mat& mask) {
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  struct Part {
    int x1, x2;
    Span span;
  };
  std::vector<Part> parts;
  for (int i = 1; i < n; ++i) {
    const int x = stats.at<int>(i, cv::CC_STAT_LEFT), y = stats.at<int>(i, cv::CC_STAT_TOP);
    const int x2 = x + stats.at<int>(i, cv::CC_STAT_WIDTH), y2 = y + stats.at<int>(i, cv::CC_STAT_HEIGHT);
    if (x == 0 || y == 0 || x2 == mask.cols || y2 == mask.rows || stats.at<int>(i, cv::CC_STAT_AREA) < kMinPartPixels)
      continue;
    parts.push_back({x, x2, {y, y2}});
  }
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.x1 < b.x1; });
  std::vector<Glyph> glyphs;
  for (const Part& p : parts) {
    if (!glyphs.empty() && p.x1 < glyphs.back().x2) {
      Glyph& g = glyphs.back();
      g.x2 = std::max(g.x2, p.x2);
      g.parts.push_back(p.span);
      continue;
    }
    glyphs.push_back({p.x1, p.x2, {p.span}});
  }
  for (Glyph& g : glyphs)
    std::sort(g.parts.begin(), g.parts.end(), [](const Span& a, const Span& b) { return a.y1 < b.y1; });
  return glyphs;
}

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }
char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// A lone letter whose cases share one outline, in the case its height shows.
std::optional<Text> letter_by_height(const Text& reading, const std::vector<Glyph>& glyphs, const PageLook& look) {
  if (reading.size() != 1 || !in(kSameOutlineLetters, reading[0]) || glyphs.size() != 1 ||
      glyphs[0].parts.size() != 1)
    return std::nullopt;
  const bool small = glyphs[0].height() <= kLowerCaseMaxGlyphs * look.glyph_h;
  return Text(1, small ? lower(reading[0]) : upper(reading[0]));
}

// A reading of strokes, each glyph of a stroke and a dot read by which part is the dot.
std::optional<Text> strokes_by_dots(const Text& reading, const std::vector<Glyph>& glyphs) {
  if (reading.empty() || reading.size() > kMaxStrokeChars || glyphs.size() != reading.size()) return std::nullopt;
  if (!std::all_of(reading.begin(), reading.end(), [](char32_t c) { return in(kStrokeReadings, c); }))
    return std::nullopt;
  Text out = reading;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const std::vector<Span>& parts = glyphs[i].parts;
    if (parts.size() != 2) continue;
    out[i] = parts.back().height() < parts.front().height() ? U'!' : U'i';
  }
  return out;
}

}  // namespace

Text settle_short_reply_glyphs(const cv::Mat& bgr, IRect rect, TextView text, const PageLook& look) {
  const Text given(text);
  if (!look.measured || look.glyph_h <= 0 || bgr.empty() || bgr.type() != CV_8UC3) return given;
  const Text reading = remove_ws(text);
  if (reading.empty() || reading.size() > kMaxStrokeChars) return given;
  const IRect r{std::max(rect.x1, 0), std::max(rect.y1, 0), std::min(rect.x2, bgr.cols), std::min(rect.y2, bgr.rows)};
  if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return given;
  const std::optional<BgrF> fill = bubble_fill_in(bgr, r, look);
  if (!fill) return given;
  const std::optional<cv::Mat> cores = glyph_cores(bgr, r, *fill, look);
  if (!cores) return given;
  const std::vector<Glyph> glyphs = glyphs_of(*cores);
  if (const auto letter = letter_by_height(reading, glyphs, look)) return *letter;
  if (const auto strokes = strokes_by_dots(reading, glyphs)) return *strokes;
  return given;
}

Items settle_short_reply_glyph_names(const Items& items, const cv::Mat& bgr, FPoint origin) {
  const PageLook& look = page_look();
  Items out;
  out.reserve(items.size());
  for (const PseudoItem& it : items) {
    out.push_back(it);
    if (it.kind != U"message" || (it.side != U"left" && it.side != U"right")) continue;
    const Text name = py::strip(it.name);
    const Text settled = settle_short_reply_glyphs(bgr, item_local_rect(it, origin), name, look);
    if (settled != name && settled != remove_ws(name)) out.back().name = settled + U" ";
  }
  return out;
}

}  // namespace kx::chatlens
