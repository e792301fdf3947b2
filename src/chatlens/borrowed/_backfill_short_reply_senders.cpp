/*
 * Holds the place of the short-reply sender step: a call goes straight to `not_built_yet`,
 * whatever the arguments.
 */
#include "chatlens/borrowed/_backfill_short_reply_senders.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items backfill_short_reply_senders(const Items&, const cv::Mat&, const Boxes&, IPoint, int, OcrEnginePtr) { not_built_yet("_backfill_short_reply_senders"); }

}  // namespace kx::chatlens
