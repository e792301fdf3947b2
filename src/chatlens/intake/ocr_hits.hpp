// Where a message's own text was read: the OCR boxes matching the text (each
// file entry of a multi-file name included) on its side, those near the
// item, and the padded screen rect around them.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Boxes ocr_hits_for_text(const Boxes& boxes, TextView text, TextView side = U"", int img_w = 0);
// The hits within `max_dy` of the item's centre row; when none is, the
// single nearest hit.
Boxes filter_ocr_hits_near_item(const Boxes& hits, const PseudoItem& it, FPoint origin, double max_dy = 90);
// Only the hits within `max_dy` of the item's centre row (possibly none):
// a rect is never moved onto a far-away reading of the same text.
Boxes ocr_hits_within(const Boxes& hits, const PseudoItem& it, FPoint origin, double max_dy);
// The hits' bounding box padded and grown to a minimum size, in screen
// pixels; nullopt for no hits.
std::optional<IRect> bbox_from_ocr_hits(const Boxes& hits, FPoint origin, int pad = 4, int min_w = 48,
                                        int min_h = 20);

}  // namespace kx::chatlens
