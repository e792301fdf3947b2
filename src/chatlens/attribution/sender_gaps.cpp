#include "chatlens/attribution/sender_gaps.hpp"

#include <algorithm>

#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr int kOtherSideGap = 72;
constexpr int kMediaGap = 160;
constexpr int kFileGap = 120;
constexpr int kTextGap = 88;

}  // namespace

int sender_attach_gap(const PseudoItem& it) {
  if (it.side != U"left") return kOtherSideGap;
  if (kind_is_any(it, {U"image", U"video", U"media"})) return kMediaGap;
  if (is_file_message_name(stripped_name(it))) return kFileGap;
  return kTextGap;
}

std::optional<double> sender_line_above_bubble_gap(const Boxes& line, double bubble_ly1, std::optional<double> min_gap,
                                                   std::optional<double> max_gap) {
  if (line.empty()) return std::nullopt;
  double ly2 = line.front().y2;
  for (const auto& b : line) ly2 = std::max(ly2, b.y2);
  const double gap = bubble_ly1 - ly2;
  const double lo = min_gap.value_or(k::SENDER_BUBBLE_MIN_GAP);
  const double hi = max_gap.value_or(k::SENDER_BUBBLE_MAX_GAP);
  if (gap < lo || gap > hi) return std::nullopt;
  return gap;
}

}  // namespace kx::chatlens
