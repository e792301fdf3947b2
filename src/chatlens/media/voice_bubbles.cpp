#include "chatlens/media/voice_bubbles.hpp"

#include "chatlens/items/rects.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/voice_wave.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {
namespace {

bool may_be_voice_label(const PseudoItem& it) { return kind_is_any(it, {U"message", U"voice", U"unknown"}); }


}  // namespace

std::optional<IRect> voice_bubble_of_duration_line(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  if (image.empty() || read_voice_duration_line(stripped_name(it)).empty()) return std::nullopt;
  const auto bubble = voice_bubble_with_wave(image, item_local_rect(it, origin));
  if (!bubble) return std::nullopt;
  return to_abs_rect(bubble->x1, bubble->y1, bubble->x2, bubble->y2, origin);
}

Items fit_voice_duration_lines_to_bubbles(const Items& items, const cv::Mat& image, FPoint origin) {
  if (image.empty()) return items;
  Items out = items;
  for (PseudoItem& it : out) {
    if (!may_be_voice_label(it)) continue;
    const auto bubble = voice_bubble_of_duration_line(it, image, origin);
    if (!bubble) continue;
    it.name = read_voice_duration_line(stripped_name(it)) + U" ";
    it.rect = *bubble;
  }
  return out;
}

Items prune_voice_items_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin) {
  if (image.empty()) return items;
  const auto touches_edge = [&image](IRect local) { return local.y1 <= 0 || local.y2 >= image.rows; };
  Items out;
  for (const PseudoItem& it : items) {
    if (it.kind == U"voice" && touches_edge(item_local_rect(it, origin))) continue;
    if (may_be_voice_label(it)) {
      const auto bubble = voice_bubble_of_duration_line(it, image, origin);
      if (bubble && touches_edge(screen_to_local_rect(*bubble, origin))) continue;
    }
    out.push_back(it);
  }
  return out;
}

}  // namespace kx::chatlens
