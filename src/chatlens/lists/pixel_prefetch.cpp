#include "chatlens/lists/pixel_prefetch.hpp"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/core/helper_pool.hpp"
#include "chatlens/filecards/card_detector.hpp"
#include "chatlens/layout/avatars.hpp"

namespace kx::chatlens {
namespace {

// Threads the stage works on, the analysing thread among them (the others
// are helpers of the analyser's pool, which every analysis shares): one for
// each kPixelsPerThread of the screenshot, from kMinStageThreads to
// kMaxStageThreads: a 640 x 700 chat window takes three, a 900 x 1100 one
// six.  On a small window more threads gain nothing, and the OCR engine's
// own threads, still spinning after the page's reading, crowd them out.
// Stripes of the variance map, kStripesPerThread for each: the detections
// take a few milliseconds each, a stripe about one.  Where OpenCV is set to
// run every call on the caller's thread, the stage runs on the analysing
// thread alone and asks the pool for no helper.
constexpr unsigned kMinStageThreads = 3, kMaxStageThreads = 6;
constexpr double kPixelsPerThread = 160'000;
constexpr int kStripesPerThread = 2;

unsigned stage_threads(const cv::Mat& screenshot) {
  const auto by_size = static_cast<unsigned>(static_cast<double>(screenshot.total()) / kPixelsPerThread);
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  return std::min(cores, std::clamp(by_size, kMinStageThreads, kMaxStageThreads));
}

using Detection = void (*)(const cv::Mat&);

void avatar_tiles(const cv::Mat& screenshot) { find_avatar_tiles(screenshot); }
void short_bubble_blocks(const cv::Mat& screenshot) { detect_short_bubble_sized_blocks(screenshot); }
void file_cards(const cv::Mat& screenshot) { detect_file_card_rects(screenshot, screenshot.cols); }
void bubble_colour_blocks(const cv::Mat& screenshot) { detect_bubble_colour_rects(screenshot); }
void pictures(const cv::Mat& screenshot) { detect_image_like_rects(screenshot); }

// Detections one after another under a memory of their own on the
// screenshot: a later one finds what an earlier one worked out.
using Lane = std::vector<Detection>;

// A screenshot that keeps its variance map whole: every detection on its
// own, the map's stripes beside them.  A larger one: two lanes, as their
// masks of the screenshot's size allow at once.
std::vector<Lane> lanes_for(bool has_stripes) {
  if (has_stripes) return {{avatar_tiles}, {short_bubble_blocks}, {file_cards}, {bubble_colour_blocks}};
  return {{avatar_tiles, pictures}, {file_cards, bubble_colour_blocks, short_bubble_blocks}};
}

// The answers of a lane's detections.
AnalysisScope::RegionAnswers run_lane(const cv::Mat& screenshot, const Lane& lane, const PageLook& look) {
  AnalysisScope own(screenshot);
  own.set_look(look);
  try {
    for (Detection detect : lane) detect(screenshot);
  } catch (const std::exception&) {
    // The pass that asks works the failed detection out, and fails, itself.
  }
  return own.take_answers();
}

// The stage's tasks: the lanes, then the variance map's stripes; the thread
// that works out the last stripe goes on to the texture mask.
class Stage {
 public:
  Stage(const cv::Mat& screenshot, int stripes, const PageLook& look)
      : screenshot_(screenshot), look_(look), variance_(image_texture_variance_stripes(screenshot, stripes)),
        lanes_(lanes_for(variance_.size() > 0)), answers_(lanes_.size()) {}

  int size() const { return lane_count() + variance_.size(); }
  int lane_count() const { return static_cast<int>(lanes_.size()); }

  void run(int task) {
    if (task < lane_count())
      answers_[static_cast<std::size_t>(task)] = run_lane(screenshot_, lanes_[static_cast<std::size_t>(task)], look_);
    else if (work_out_stripe(task - lane_count()))
      work_out_texture_mask();
  }

  void hand_answers_to(AnalysisScope& scope) {
    for (AnalysisScope::RegionAnswers& own : answers_) scope.adopt_answers(std::move(own));
    if (!texture_mask_.empty()) remember_image_texture_mask(screenshot_, std::move(texture_mask_), scope);
  }

 private:
  // Whether the stripe was the last one left.  A stripe that failed leaves
  // the map unfinished and no mask: the picture detection works it out, and
  // fails, itself.
  bool work_out_stripe(int stripe) {
    try {
      return variance_.work_out(stripe);
    } catch (const std::exception&) {
      return false;
    }
  }

  // A mask that failed is left to the picture detection, as a stripe.
  void work_out_texture_mask() {
    try {
      texture_mask_ = image_texture_mask_of(variance_);
    } catch (const std::exception&) {
    }
  }

  cv::Mat screenshot_;
  PageLook look_;  // the analysis's, for the detections that read it
  VarianceStripes variance_;
  std::vector<Lane> lanes_;
  std::vector<AnalysisScope::RegionAnswers> answers_;  // the lanes'
  cv::Mat texture_mask_;
};

}  // namespace

void prefetch_pixel_detections(const cv::Mat& screenshot, AnalysisScope& scope) {
  if (screenshot.empty()) return;
  const unsigned threads = cv::getNumThreads() <= 1 ? 1U : stage_threads(screenshot);
  const PageLook* look = scope.look_in_force();
  Stage stage(screenshot, static_cast<int>(threads) * kStripesPerThread, look ? *look : PageLook{});
  run_with_helpers(stage.size(), threads - 1, [&](int task) { stage.run(task); });
  stage.hand_answers_to(scope);
}

}  // namespace kx::chatlens
