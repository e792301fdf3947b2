#include "chatlens/lists/pixel_prefetch.hpp"

#include <exception>
#include <system_error>
#include <utility>

#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/filecards/card_detector.hpp"
#include "chatlens/layout/avatars.hpp"

namespace kx::chatlens {
namespace {

// On the second thread, under a memory of its own on the same screenshot.
// The detections that need no avatar tiles come first, so that the tiles
// are there when the short bubbles ask for them.
AnalysisScope::RegionAnswers detect_ahead(const cv::Mat& screenshot, std::future<PixelPrefetch::Tiles> tiles) {
  AnalysisScope scope(screenshot);
  try {
    detect_file_card_rects(screenshot, screenshot.cols);
    detect_bubble_colour_rects(screenshot);
    if (PixelPrefetch::Tiles found = tiles.get()) adopt_avatar_tiles(screenshot, std::move(*found));
    detect_short_text_bubble_rects(screenshot);
  } catch (const std::exception&) {
    // The pass that asks works the failed detection out, and fails, itself.
  }
  return scope.take_answers();
}

}  // namespace

PixelPrefetch::PixelPrefetch(const cv::Mat& screenshot, bool start) : screenshot_(screenshot) {
  if (!start || screenshot.empty()) return;
  try {
    work_ = std::async(std::launch::async, detect_ahead, screenshot_, tiles_.get_future());
  } catch (const std::system_error&) {
    // No thread to spare: the passes work everything out themselves.
  }
}

PixelPrefetch::~PixelPrefetch() {
  if (!work_.valid()) return;
  hand_over_tiles(std::nullopt);  // the analysis listed no messages
  work_.wait();
}

void PixelPrefetch::hand_over_tiles(Tiles tiles) {
  if (tiles_handed_over_) return;
  tiles_handed_over_ = true;
  tiles_.set_value(std::move(tiles));
}

void PixelPrefetch::join_into(AnalysisScope& scope) {
  if (!work_.valid()) return;
  try {
    hand_over_tiles(find_avatar_tiles(screenshot_));
    detect_image_like_rects(screenshot_);
  } catch (const std::exception&) {
    // As above: left to the pass that asks.
  }
  hand_over_tiles(std::nullopt);
  scope.adopt_answers(work_.get());
}

}  // namespace kx::chatlens
