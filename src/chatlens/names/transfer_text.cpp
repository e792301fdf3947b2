#include "chatlens/names/transfer_text.hpp"

#include <optional>

#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// Does the text sit on a message bubble's fill, received or own?
bool sits_on_message_fill(const cv::Mat& bgr, IRect local) {
  if (bgr.empty()) return false;
  const std::optional<TextBubble> bubble = bubble_around_text(bgr, local);
  return bubble && is_bubble_fill(bubble->fill, look_for(bgr));
}

}  // namespace

bool reads_as_transfer(TextView text, const cv::Mat& bgr, IRect local) {
  if (text.empty() || !k::TRANSFER_RE.search(text)) return false;
  return !sits_on_message_fill(bgr, local);
}

}  // namespace kx::chatlens
