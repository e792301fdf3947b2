#include "chatlens/media/voice_bubbles.hpp"

#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/voice_wave.hpp"
#include "chatlens/text/text_forms.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kLabelPadLines = 0.3;  // the label's crop reaches this far past its ink

bool may_be_voice_label(const PseudoItem& it) { return kind_is_any(it, {U"message", U"voice", U"unknown"}); }

// Is the line a plain duration, digits with or without the mark and nothing
// else, as the engine reads a label apart from the wave?
bool plain_duration(const Text& name) {
  static const py::Regex plain(UR"re(\d{1,2}\s*(?:''|["'″”“])?)re");
  return plain.fullmatch(name).has_value();
}

// Did the engine read glyphs on the side of the digits away from the wave
// ("“6 (" on a received bubble, whose wave is left of the label)?  It then
// took some of the bubble for more than there is, and may have misread the
// digits too; glyphs on the wave's side are the wave alone.
bool glyphs_away_from_wave(const Text& name, bool wave_on_left) {
  static const py::Regex parts(UR"re(^(.*?)\d{1,2}\s*(?:''|["'″”“])?(.*)$)re");
  const auto m = parts.match(name);
  if (!m) return false;
  return !py::strip(m->group_or(wave_on_left ? 2 : 1, U"")).empty();
}

// The duration the crop engine reads in the label alone, else "".
Text reread_label(const cv::Mat& image, const VoiceBubble& v, const OcrEnginePtr& engine) {
  const int pad = static_cast<int>(kLabelPadLines * (v.label.y2 - v.label.y1));
  const IRect crop{std::max(v.bubble.x1, v.label.x1 - pad), v.bubble.y1, std::min(v.bubble.x2, v.label.x2 + pad),
                   v.bubble.y2};
  const Text reading = py::strip(ocr_crop_text(image, crop, std::nullopt, engine));
  return plain_duration(reading) ? duration_among_glyphs(reading) : Text();
}

}  // namespace

std::optional<IRect> voice_bubble_of_duration_line(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  const auto v = voice_wave_of(it, image, origin);
  if (!v) return std::nullopt;
  return to_abs_rect(v->bubble.x1, v->bubble.y1, v->bubble.x2, v->bubble.y2, origin);
}

Items fit_voice_duration_lines_to_bubbles(const Items& items, const cv::Mat& image, FPoint origin,
                                          const OcrEnginePtr& engine) {
  if (image.empty()) return items;
  Items out = items;
  for (PseudoItem& it : out) {
    if (!may_be_voice_label(it)) continue;
    const auto v = voice_wave_of(it, image, origin);
    if (!v) continue;
    const Text name = stripped_name(it);
    Text duration = glyphs_away_from_wave(name, v->wave_on_left) ? reread_label(image, *v, engine) : Text();
    if (duration.empty()) duration = duration_among_glyphs(name);
    const IRect rect = to_abs_rect(v->bubble.x1, v->bubble.y1, v->bubble.x2, v->bubble.y2, origin);
    it = voice_item_from(it, format_voice_message_name(duration), rect, it.extras);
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
