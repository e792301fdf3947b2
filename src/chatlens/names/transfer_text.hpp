// Whether a block's text makes it a money transfer.  The client draws a
// transfer as a card of its own fill, orange while it waits and paler once
// taken; a price written in a message ("这件￥128包邮", or a "¥" that the
// engine reads as the full-width "￥") stands on a received or own bubble's
// fill, and a picture of a price tag on a sheet of its own.  Where there is
// a screenshot the pixels decide: a transfer only on a transfer card's
// fill.  Without a screenshot the transfer pattern alone does.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Does `text`, read in `local` (local pixels, x2 and y2 exclusive) of `bgr`
// (empty without a screenshot), make a transfer?
bool reads_as_transfer(TextView text, const cv::Mat& bgr, IRect local);

}  // namespace kx::chatlens
