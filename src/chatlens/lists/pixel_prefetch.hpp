// The message list's pixel detections that need nothing but the screenshot
// (short text bubbles, file cards, the bubble colours' blocks) are worked out
// on a second thread while the analysis's own thread guesses the mode and
// finds the pictures.  Their answers join the analysis's memory before a
// pass asks for them, so every result is the one the pass would have worked
// out itself.  The avatar tiles, which both threads need, are found once:
// by the analysis's thread, which hands them over.
#pragma once

#include <future>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class PixelPrefetch {
 public:
  using Tiles = std::optional<std::vector<IRect>>;  // none: the second thread finds them itself

  // Starts the work when `start` is true: the analysis remembers answers
  // (else there is nothing to share) and may list messages.
  PixelPrefetch(const cv::Mat& screenshot, bool start);
  // Waits for the work: the screenshot must outlive it.
  ~PixelPrefetch();
  PixelPrefetch(const PixelPrefetch&) = delete;
  PixelPrefetch& operator=(const PixelPrefetch&) = delete;

  // Finds the avatar tiles and hands them over, then the pictures on this
  // thread (at once, when the mode guess did not need them), then waits for
  // the work and hands its answers to `scope`, which must be this thread's.
  // A detection that failed is left to the pass that asks for it.
  void join_into(AnalysisScope& scope);

 private:
  void hand_over_tiles(Tiles tiles);

  cv::Mat screenshot_;
  std::promise<Tiles> tiles_;
  bool tiles_handed_over_ = false;
  std::future<AnalysisScope::RegionAnswers> work_;
};

}  // namespace kx::chatlens
