/*
 * Picks peaks greedily from a score map: take the maximum, blank its surroundings, then search
 * again, until enough hits are found or the best score falls below the threshold.
 */
#include "pixelseek/template_search.hpp"

#include <algorithm>

namespace kx::pixelseek {

namespace {
// Blanked cells drop out only while `sim` is above -1.
constexpr float kBlanked = -1.0f;

// Blanks half a template to each side of the peak, clipped to the map.
void blank_around(cv::Mat& scores, cv::Point peak, cv::Size templ) {
  // Ranges are half-open, hence the + 1: width 10 with a peak at x = 20 blanks columns 15 to 25,
  // and a peak at x = 2 starts at 0.
  const int x0 = std::max(0, peak.x - templ.width / 2);
  const int x1 = std::min(scores.cols, peak.x + templ.width / 2 + 1);
  const int y0 = std::max(0, peak.y - templ.height / 2);
  const int y1 = std::min(scores.rows, peak.y + templ.height / 2 + 1);
  scores(cv::Range(y0, y1), cv::Range(x0, x1)).setTo(cv::Scalar(kBlanked));
}
}  // namespace

std::vector<TemplateHit> take_peaks(cv::Mat& scores, cv::Size templ, double sim, long long max_results) {
  std::vector<TemplateHit> hits;
  if (scores.empty()) return hits;
  const long long wanted = std::max(1LL, max_results);
  while (static_cast<long long>(hits.size()) < wanted) {
    double best = 0.0;
    cv::Point at;
    cv::minMaxLoc(scores, nullptr, &best, nullptr, &at);
    // A score equal to `sim` still counts as a hit.
    if (sim > best) break;
    hits.push_back(TemplateHit{at.x, at.y, best});
    // Leaves before blanking, which keeps the caller's map unchanged for a single hit.
    if (wanted == 1) break;
    blank_around(scores, at, templ);
  }
  return hits;
}

}  // namespace kx::pixelseek
