#include "chatlens/names/transfer_text.hpp"

#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

bool reads_as_transfer(TextView text, const cv::Mat& bgr, IRect local) {
  if (text.empty() || !k::TRANSFER_RE.search(text)) return false;
  return !sits_on_message_fill(bgr, local);
}

}  // namespace kx::chatlens
