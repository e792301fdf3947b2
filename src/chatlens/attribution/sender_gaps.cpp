/*
 * Answers two distance questions for the nickname search: how far below a nickname row an item may
 * start, chosen by side and kind and scaled to the page look, and whether an OCR line's bottom
 * lies at a fitting height over a bubble's top.
 */
#include "chatlens/attribution/sender_gaps.hpp"

#include <algorithm>

#include "chatlens/core/page_look.hpp"
#include "chatlens/filecards/card_signals.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

// The largest gap (px at 100 %) over which a nickname row names the message under it.
constexpr double kOtherSideGap = 72;
constexpr double kMediaGap = 160;
constexpr double kFileGap = 120;
constexpr double kTextGap = 88;

int at_scale(double at_100) { return int(page_look().px(at_100)); }

}  // namespace

int sender_attach_gap(const PseudoItem& it) {
  // The side decides before the kind, so a picture that is not on the left gets 72, not 160.
  if (it.side != U"left") return at_scale(kOtherSideGap);
  if (kind_is_any(it, {U"image", U"video", U"media"})) return at_scale(kMediaGap);
  if (is_file_message_name(stripped_name(it))) return at_scale(kFileGap);
  return at_scale(kTextGap);
}

std::optional<double> sender_line_above_bubble_gap(const Boxes& line, double bubble_ly1, std::optional<double> min_gap,
                                                   std::optional<double> max_gap) {
  if (line.empty()) return std::nullopt;
  double ly2 = line.front().y2;
  for (const auto& b : line) ly2 = std::max(ly2, b.y2);
  // Negative when the line reaches into the bubble: a bottom of 102 over a top of 100 gives -2,
  // which the default lower limit of -4 lets through.
  const double gap = bubble_ly1 - ly2;
  const double lo = min_gap.value_or(k::SENDER_BUBBLE_MIN_GAP);
  const double hi = max_gap.value_or(k::SENDER_BUBBLE_MAX_GAP);
  if (gap < lo || gap > hi) return std::nullopt;
  return gap;
}

}  // namespace kx::chatlens
