/*
 * Finds the media rect that holds the centre of an OCR cluster and then decides, from the
 * cluster's height, position and wording, whether the text belongs to it. False means the caller
 * keeps the text as a possible message.
 */
#include "chatlens/borrowed/_should_skip_ocr_inside_media.hpp"

#include <algorithm>

#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/senders/classify.hpp"

namespace kx::chatlens {

bool should_skip_ocr_inside_media(const Boxes& sub, TextView joined, const std::vector<IRect>& media_rects, int img_w) {
  if (sub.empty() || media_rects.empty()) return false;
  const FRect box = cluster_bbox(sub);
  const double cx = (box.x1 + box.x2) * 0.5, cy = (box.y1 + box.y2) * 0.5;
  const double h = std::max(1.0, box.y2 - box.y1);
  const Text text = py::strip(joined);
  // Edges are inclusive, and the first matching rect in list order is used even if several contain
  // the centre.
  const auto container = std::find_if(media_rects.begin(), media_rects.end(), [&](const IRect& r) {
    return r.x1 <= cx && cx <= r.x2 && r.y1 <= cy && cy <= r.y2;
  });
  if (container == media_rects.end()) return false;
  const double container_h = container->y2 - container->y1;
  // Text over half as high as the rect is not treated as a detail inside it.
  if (h >= 0.55 * container_h) return false;
  // For a rect from 100 to 300, a centre at 240 gives 0.70 and so lies in the bottom zone.
  const double rel = (cy - container->y1) / std::max(1.0, container_h);
  if (rel >= 0.62 && h <= 56 && text.size() >= 3) {
    if (is_time_text(text) || is_system_text(text)) return true;
    if (looks_like_filename(text) || is_file_size_token(text)) return true;
    if (looks_like_sender_label(text) && text.size() <= 22) return true;
    // Only a line left of 48% of the width is rescued; with an unknown width it is skipped.
    if (img_w > 0 && cx < 0.48 * img_w) return false;
  }
  return true;
}

}  // namespace kx::chatlens
