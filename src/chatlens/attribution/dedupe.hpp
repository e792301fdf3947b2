// Items that are one message read twice merged into the first of them.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The file name a text is about, lower-cased without white space, or "".
Text file_dedupe_key(TextView name);

// One item that stays, with the later items it absorbed (input positions,
// in absorption order) and its merged name and rect.  Its merged extras are
// its own entries overwritten and extended by each absorbed item's in turn.
struct DedupeSurvivor {
  std::size_t position = 0;
  std::vector<std::size_t> absorbed;
  PseudoItem merged;
};

std::vector<DedupeSurvivor> dedupe_plan(const Items& items);
Items dedupe_message_items(const Items& items);
// With the screenshot (its top-left pixel at `origin`): two messages that a
// band of the chat background parts (pixels/bubble_gaps.hpp) lie in two
// bubbles, and are two messages whatever their texts (a short reply sent
// twice, a quote of the line above).
std::vector<DedupeSurvivor> dedupe_plan(const Items& items, const cv::Mat& image, FPoint origin);
Items dedupe_message_items(const Items& items, const cv::Mat& image, FPoint origin);

}  // namespace kx::chatlens
