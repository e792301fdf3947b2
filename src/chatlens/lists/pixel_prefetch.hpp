// The message list's pixel detections that need nothing but the screenshot
// (short text bubbles, file cards, the bubble colours' blocks) are worked out
// on a second thread while the analysis's own thread guesses the mode and
// finds the pictures.  Their answers join the analysis's memory before a
// pass asks for them, so every result is the one the pass would have worked
// out itself.
#pragma once

#include <future>

#include <opencv2/core.hpp>

#include "chatlens/core/analysis_scope.hpp"

namespace kx::chatlens {

class PixelPrefetch {
 public:
  // Starts the work when `start` is true: the analysis remembers answers
  // (else there is nothing to share) and may list messages.
  PixelPrefetch(const cv::Mat& screenshot, bool start);
  // Waits for the work: the screenshot must outlive it.
  ~PixelPrefetch();
  PixelPrefetch(const PixelPrefetch&) = delete;
  PixelPrefetch& operator=(const PixelPrefetch&) = delete;

  // Finds the pictures on this thread (at once, when the mode guess did not
  // need them), then waits for the work and hands its answers to `scope`,
  // which must be this thread's.  A detection that failed is left to the
  // pass that asks for it.
  void join_into(AnalysisScope& scope);

 private:
  cv::Mat screenshot_;
  std::future<AnalysisScope::RegionAnswers> work_;
};

}  // namespace kx::chatlens
