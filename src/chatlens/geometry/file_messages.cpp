#include "chatlens/geometry/file_messages.hpp"

#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/file_names.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kCardMinWidth = 80.0;
constexpr double kCardMinHeight = 28.0;
constexpr double kCardMaxHeight = 120.0;
constexpr double kCardMinAspect = 1.6;

bool has_file_extension(TextView text) { return k::FILE_EXT_RE.found_in(text); }

bool names_a_file(TextView text) { return has_file_extension(text) || looks_like_filename(text); }

bool has_file_card_shape(double bw, double bh) {
  return bw >= kCardMinWidth && bh >= kCardMinHeight && bh <= kCardMaxHeight && bw / bh >= kCardMinAspect;
}

bool is_picture_placeholder(const PseudoItem& it) {
  const Text name = stripped_name(it);
  return name == U"[图片]" || py::startswith(name, U"图片");
}

}  // namespace

int file_signal_count(const Boxes& text_boxes) {
  int count = 0;
  for (const OcrBox& b : text_boxes) {
    const Text t = py::strip(b.text);
    if (t.empty()) continue;
    if (has_file_extension(t) || is_file_size_token(t) || looks_like_filename(t)) ++count;
  }
  return count;
}

bool looks_like_file_message(TextView joined, const Boxes& text_boxes, double bw, double bh) {
  const Text j = strip_leading_ocr_garbage(py::strip(joined));
  if (!j.empty() && names_a_file(j)) return true;
  if (!has_file_card_shape(bw, bh)) return false;
  if (!j.empty() && is_file_size_token(j)) return true;
  for (const OcrBox& b : text_boxes)
    if (names_a_file(py::strip(b.text))) return true;
  return false;
}

PseudoItem file_message_item(TextView joined, TextView aid, TextView side) {
  Text t = strip_leading_ocr_garbage(py::strip(joined));
  if (t.empty()) t = U"[文件]";
  PseudoItem out;
  out.name = normalize_file_message_name(t);
  out.class_name = kTextItemClass;
  out.aid = aid;
  out.side = side;
  out.kind = U"message";
  return out;
}

ItemSlots reclassify_mislabeled_files_slots(const Items& items, const Boxes& boxes, IPoint origin) {
  ItemSlots out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (it.kind != U"image" || !is_picture_placeholder(it)) {
      out.emplace_back(i);
      continue;
    }
    const IRect local = local_rect_of(it, origin);
    const Boxes inside = boxes_in_rect(boxes, local);
    const Text joined = join_cluster_text(inside);
    if (!looks_like_file_message(joined, inside, local.x2 - local.x1, local.y2 - local.y1)) {
      out.emplace_back(i);
      continue;
    }
    PseudoItem file = file_message_item(joined, it.aid.empty() ? k::BUBBLE_AID : TextView(it.aid), it.side);
    file.rect = it.rect;
    file.selected = it.selected;
    file.extras = it.extras;
    out.emplace_back(std::move(file));
  }
  return out;
}

Items reclassify_mislabeled_files(const Items& items, const Boxes& boxes, IPoint origin, int) {
  return materialize_slots(reclassify_mislabeled_files_slots(items, boxes, origin), items);
}

}  // namespace kx::chatlens
