#include "chatlens/flat/injected_pictures.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/item_slots.hpp"
#include "chatlens/recovery/picture_items.hpp"

namespace kx::chatlens {
namespace {

constexpr TextView kInjectedDetector = U"image_inject";

Text text_extra(const PseudoItem& it, const char* key) {
  const Dyn* v = it.extras.find(key);
  return v && v->is_str() ? v->as_str() : Text();
}

bool is_injected(const PseudoItem& it) { return text_extra(it, "detector") == kInjectedDetector; }

// A slot's guess from its pixels: a sticker, or a reply read off them.
bool is_slot_guess(const PseudoItem& it) {
  const Text detector = text_extra(it, "detector");
  return it.kind == U"emoji" || detector == U"flat_empty_slot_ocr" || detector == U"flat_empty_slot_emoji";
}

bool centre_inside(IRect inner, IRect outer) {
  const int cx = (inner.x1 + inner.x2) / 2, cy = (inner.y1 + inner.y2) / 2;
  return cx >= outer.x1 && cx < outer.x2 && cy >= outer.y1 && cy < outer.y2;
}

// The sender of the last nickname row above the picture, within a glyph.
Text sender_above(const Items& items, IRect picture) {
  const double reach = page_look().glyph_unit();
  Text sender;
  for (const PseudoItem& it : items)
    if (it.kind == U"sender" && it.rect.y2 <= picture.y1 + reach) sender = text_extra(it, "sender");
  return sender;
}

}  // namespace

Items flat_ocr_with_injected_pictures(Items items, const cv::Mat& bgr, const Boxes& boxes, IPoint origin, int img_w) {
  if (bgr.empty()) return items;
  const Items grown = inject_missing_image_items(items, bgr, boxes, origin, img_w);
  Items out;
  for (const PseudoItem& it : grown) {
    if (!is_injected(it)) {
      out.push_back(it);
      continue;
    }
    if (it.rect.x1 + it.rect.x2 > 2 * origin.x + img_w) continue;  // the received column's pictures only
    PseudoItem picture = it;
    picture.extras.set("sender", sender_above(grown, it.rect));
    picture.extras.set("segment", true);
    picture.extras.set("inferred", true);
    out.push_back(std::move(picture));
  }
  // The guesses of a slot that a picture now stands for.
  std::vector<IRect> pictures;
  for (const PseudoItem& p : out)
    if (is_injected(p)) pictures.push_back(p.rect);
  std::erase_if(out, [&](const PseudoItem& o) {
    return is_slot_guess(o) &&
           std::any_of(pictures.begin(), pictures.end(), [&](const IRect& p) { return centre_inside(o.rect, p); });
  });
  return out;
}

}  // namespace kx::chatlens
