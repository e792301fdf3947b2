#include "chatlens/pixels/transfer_card.hpp"

#include <algorithm>
#include <optional>

#include "chatlens/pixels/text_bubble.hpp"

namespace kx::chatlens {
namespace {

// The orange of a waiting transfer stands near 30 degrees of hue, a taken
// one's paler orange as near; a cream or yellow sheet (a price tag's
// picture) lies past the amber end, and its colour is far less saturated.
constexpr double kMaxHueDegrees = 45.0;   // red 0, orange 30, amber 45, yellow 60
constexpr double kMinSaturation = 0.2;    // (max - min) / max of the channels
constexpr int kMinValue = 160;            // the lightest channel: a card's fill, no brown ink

}  // namespace

bool is_transfer_card_colour(const cv::Vec3b& p) {
  const int b = p[0], g = p[1], r = p[2];
  const int hi = std::max({b, g, r}), lo = std::min({b, g, r});
  if (hi != r || hi < kMinValue || hi - lo < kMinSaturation * hi) return false;
  // With red the largest channel the hue runs from 0 (green at the blue's
  // level) to 60 degrees (green at the red's); blue above green turns it
  // towards magenta.
  if (b > g) return false;
  const double hue = 60.0 * (g - b) / (hi - lo);
  return hue <= kMaxHueDegrees;
}

bool sits_on_transfer_card(const cv::Mat& bgr, IRect local) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const std::optional<TextBubble> fill = bubble_around_text(bgr, local);
  return fill && is_transfer_card_colour(fill->fill);
}

}  // namespace kx::chatlens
