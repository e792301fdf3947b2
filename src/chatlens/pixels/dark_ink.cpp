#include "chatlens/pixels/dark_ink.hpp"

#include <algorithm>
#include <optional>

#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {
namespace {

// Share of the strip's pixels off the background that must be dark: a few
// dark pixels are a JPEG ring round light glyphs.
constexpr double kMinDarkShare = 0.1;
// How many colour tolerances a dark pixel's brightest channel stays under
// the light inks' darkest channel.
constexpr float kDarkMarginTolerances = 2.f;
// Where no light ink was measured: a light ink stands off the background by
// at most this share of the message text's contrast, so a pixel further
// off is dark.
constexpr float kLightInkMaxContrastOfBody = 0.75f;

float brightest(const BgrF& c) { return std::max({c.b, c.g, c.r}); }
float darkest(const BgrF& c) { return std::min({c.b, c.g, c.r}); }

// The brightest channel a dark pixel may show, or none without an ink.
std::optional<float> dark_ceiling(const PageLook& look) {
  const float margin = kDarkMarginTolerances * look.colour_tolerance();
  if (look.nickname_ink || look.centre_ink) {
    float lightest_ink_floor = 255.f;
    if (look.nickname_ink) lightest_ink_floor = std::min(lightest_ink_floor, darkest(*look.nickname_ink));
    if (look.centre_ink) lightest_ink_floor = std::min(lightest_ink_floor, darkest(*look.centre_ink));
    return lightest_ink_floor - margin;
  }
  if (look.body_ink) {
    const float ground = darkest(look.background);
    return ground - kLightInkMaxContrastOfBody * (ground - brightest(*look.body_ink));
  }
  return std::nullopt;
}

}  // namespace

bool shows_ink_darker_than_light_inks(const cv::Mat& bgr, const PageLook& look, cv::Rect band) {
  const std::optional<float> ceiling = look.measured ? dark_ceiling(look) : std::nullopt;
  if (!ceiling) return false;
  band &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  const BackgroundPixels background(look);
  int off = 0, dark = 0;
  for (int y = band.y; y < band.y + band.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = band.x; x < band.x + band.width; ++x) {
      const cv::Vec3b& p = row[x];
      if (background(p)) continue;
      ++off;
      dark += std::max({p[0], p[1], p[2]}) < *ceiling;
    }
  }
  return off > 0 && dark >= kMinDarkShare * off;
}

}  // namespace kx::chatlens
