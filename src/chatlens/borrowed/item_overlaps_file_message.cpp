/*
 * Shifts a local bubble rect into the coordinates of the items and compares it with those whose
 * name reads as a file, by overlap or by where its centre falls.
 */
#include "chatlens/borrowed/item_overlaps_file_message.hpp"

#include <algorithm>

#include "chatlens/intake/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {

bool item_overlaps_file_message(const Items& items, IRect rect, IPoint origin, double min_iou) {
  PseudoItem probe;
  probe.rect = {rect.x1 + origin.x, rect.y1 + origin.y, rect.x2 + origin.x, rect.y2 + origin.y};
  probe.kind = U"message";
  const double cx = (probe.rect.x1 + probe.rect.x2) * 0.5, cy = (probe.rect.y1 + probe.rect.y2) * 0.5;
  for (const PseudoItem& it : items) {
    if (it.kind == U"time" || it.kind == U"system" || it.kind == U"sender" || it.kind == U"image" || it.kind == U"video")
      continue;
    const Text name = py::strip(it.name);
    if (!k::FILE_EXT_RE.found_in(name) && !looks_like_filename(name)) continue;
    if (item_rect_iou(probe, it) >= min_iou) return true;
    const IRect& r = it.rect;
    // Catches a small block at the right end of a file item. A 30 by 30 block inside a 200 by 80
    // item overlaps by only about 0.056, below the default limit, but its centre lies in the last
    // 32% of the width.
    if (r.x1 + (r.x2 - r.x1) * 0.68 <= cx && cx <= r.x2 + 12 && r.y1 - 8 <= cy && cy <= r.y2 + 8) return true;
  }
  return false;
}

}  // namespace kx::chatlens
