// The decisions of the band re-OCR of short boxes: which boxes to read
// again, which reading of a band belongs to a box, and whether it replaces
// the box's text; and the "@" that OCR put behind a name moved in front.
#pragma once

#include <utility>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Half the margin by which a reading's span may miss the box's centre.
inline constexpr double kBandPickSpanMargin = 8.0;

// A short, unsure text that is no @-mention, sender name, time, file text
// or number.
bool flat_ocr_should_refine(const OcrBox& box);

// "name@" (blanks allowed) becomes "@name"; any other text comes back stripped.
Text fix_at_mention_ocr_order(TextView text);

// The band reading is better than the box's text.
bool flat_ocr_prefer_refined(TextView orig, TextView refined);

// The reading of a band's OCR rows that belongs to a box centred at `cx`:
// among the readings whose horizontal span (grown by the margin) holds
// `cx`, one that starts with "@" first, then the nearest middle, then the
// higher confidence.  ("", -1.0) when none qualifies.
std::pair<Text, double> flat_ocr_band_pick(const Dyn& res, double cx);

}  // namespace kx::chatlens
