/*
 * Tests the text pattern first, so pixels are read only for matching text; without an 8-bit
 * three-channel screenshot the pattern alone decides.
 */
#include "chatlens/names/transfer_text.hpp"

#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/pixels/transfer_card.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

bool reads_as_transfer(TextView text, const cv::Mat& bgr, IRect local) {
  if (text.empty() || !k::TRANSFER_RE.search(text)) return false;
  if (bgr.empty() || bgr.type() != CV_8UC3) return true;
  return !sits_on_message_fill(bgr, local) && sits_on_transfer_card(bgr, local);
}

}  // namespace kx::chatlens
