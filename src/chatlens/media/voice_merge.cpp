#include "chatlens/media/voice_merge.hpp"

#include <algorithm>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr double kFragmentMaxGap = 40;
constexpr std::size_t kLongLowerText = 8;
constexpr std::size_t kLongVoiceText = 6;
constexpr int kConsecutiveMaxGap = 52;
constexpr int kConsecutiveMaxOverlap = 28;
// With the screenshot the two bounds are stated at 100 % of its measured look.
constexpr double kConsecutiveMaxGapAt100 = 30;
constexpr double kConsecutiveMaxOverlapAt100 = 16;

bool is_duration_fragment(const Text& name) {
  return k::VOICE_DURATION_FRAGMENT_RE.matches(name) || k::VOICE_DURATION_RE.matches(name);
}

bool shows_voice_sign(const PseudoItem& lower, const Text& lower_name) {
  return lower.kind == U"voice" || k::VOICE_TRANSCRIBE_HINT.found_in(lower_name) ||
         looks_like_voice_bubble_text(lower_name);
}

// Is the item a duration and nothing else: a bare duration line, or a voice
// item holding only its duration ("语音 59\" √转换完成")?
bool holds_only_a_duration(const PseudoItem& it, const Text& name) {
  if (is_voice_duration_only_name(without_voice_wave_glyphs(name))) return true;
  return it.kind == U"voice" && !bare_voice_duration(it).empty();
}

// May the duration `upper` join the item below it?  A long line may be the
// rest of a text the duration began, unless the duration is a whole voice
// bubble: the text bubble below it is then a message of its own.  A
// duration below a duration is the next voice message, never one part of it.
// Without the screenshot nothing tells a whole voice bubble, and a long line
// below a duration always may be the rest of its text.  With it, nothing
// that a band of the background parts from the duration takes it.
bool lower_may_take_duration(const PseudoItem& upper, const PseudoItem& lower, const Text& lower_name,
                             const VoicePixels& px) {
  if (!kind_is_any(lower, {U"message", U"voice"})) return false;
  if (holds_only_a_duration(lower, lower_name)) return false;
  // A band of the chat background between them: the number is a bubble of
  // its own (a reply of a digit or two), not the duration of the one below.
  if (px.shown() && background_band_between(*px.image, upper, lower, px.origin)) return false;
  if (shows_voice_sign(lower, lower_name)) return true;
  return lower_name.size() >= kLongLowerText && !(px.shown() && is_whole_voice_bubble(upper, *px.image, px.origin));
}

// The lower item's extras, given the upper item's sender when it has none.
DynMap extras_with_sender(const PseudoItem& upper, const PseudoItem& lower) {
  DynMap ex = lower.extras;
  if (py::strip(ex.get_text("sender")).empty()) ex.set("sender", Dyn(extras_sender(upper)));
  return ex;
}

PseudoItem merged_fragment(const PseudoItem& upper, const PseudoItem& lower) {
  static const Regex trailing_marks(UR"re([-'"″ ]+$)re");
  const Text name = stripped_name(upper), lower_name = stripped_name(lower);
  const Text digits = py::strip(trailing_marks.sub(U"", name));
  const IRect rect = stacked_union(upper.rect, lower.rect);
  DynMap ex = extras_with_sender(upper, lower);
  if (lower.kind == U"voice" || py::startswith(lower_name, U"语音") || py::contains(lower_name, digits)) {
    PseudoItem v = voice_item_from(lower, format_voice_message_name(name + U" " + lower_name), rect, std::move(ex));
    return v;
  }
  PseudoItem m = lower;
  m.name = py::strip(name + U" " + lower_name) + U" ";
  m.rect = rect;
  m.extras = std::move(ex);
  return m;
}

// How far below the first part the second may start, and how far above its
// bottom: in the screenshot's look when there is one.
std::pair<double, double> consecutive_gap_bounds(const VoicePixels& px) {
  if (!px.shown()) return {kConsecutiveMaxGap, kConsecutiveMaxOverlap};
  const PageLook& look = page_look();
  return {look.px(kConsecutiveMaxGapAt100), look.px(kConsecutiveMaxOverlapAt100)};
}

// With the screenshot a voice item that holds its own duration is the next
// voice message, not the rest of the one above.
bool consecutive_voice_parts(const PseudoItem& first, const PseudoItem& second, const VoicePixels& px) {
  if (first.kind != U"voice" || second.kind != U"voice" || senders_conflict(first, second)) return false;
  const Text a = stripped_name(first), b = stripped_name(second);
  if (!is_voice_duration_only_name(a)) return false;
  if (!(py::startswith(b, U"语音") || k::VOICE_TRANSCRIBE_HINT.found_in(b) || b.size() >= kLongVoiceText)) return false;
  if (px.shown() && !bare_voice_duration(second).empty()) return false;
  const auto [max_gap, max_overlap] = consecutive_gap_bounds(px);
  const int gap = second.rect.y1 - first.rect.y2;
  return gap <= max_gap && gap >= -max_overlap;
}

PseudoItem merged_voice_parts(const PseudoItem& first, const PseudoItem& second) {
  static const Regex leading_voice(UR"re(^语音\s*)re");
  const Text body = py::strip(leading_voice.sub(U"", stripped_name(second)));
  PseudoItem v = voice_item_from(second, format_voice_message_name(stripped_name(first) + U" " + body),
                                 stacked_union(first.rect, second.rect),
                                 second.extras.empty() ? first.extras : second.extras);
  if (second.aid.empty() && !first.aid.empty()) v.aid = first.aid;
  if (second.side.empty() && !first.side.empty()) v.side = first.side;
  return v;
}

}  // namespace

bool is_voice_duration_only_name(TextView name) {
  static const Regex digits(UR"re(\d{1,2})re");
  const Text s = py::strip(name);
  if (s.empty()) return false;
  return is_duration_fragment(s) || digits.fullmatch(s).has_value();
}

namespace {

Items merge_fragments(const Items& items, const VoicePixels& px) {
  if (items.empty()) return items;
  Items out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& upper = items[i];
    const bool merge = i + 1 < items.size() && is_duration_fragment(stripped_name(upper)) &&
                       lower_may_take_duration(upper, items[i + 1], stripped_name(items[i + 1]), px) &&
                       items_vertically_close(upper, items[i + 1], kFragmentMaxGap);
    if (!merge) {
      out.push_back(upper);
      continue;
    }
    out.push_back(merged_fragment(upper, items[i + 1]));
    ++i;
  }
  return out;
}

Items merge_consecutive(const Items& items, const VoicePixels& px) {
  Items out;
  std::size_t i = 0;
  while (i < items.size()) {
    if (i + 1 < items.size() && consecutive_voice_parts(items[i], items[i + 1], px)) {
      out.push_back(merged_voice_parts(items[i], items[i + 1]));
      i += 2;
    } else {
      out.push_back(items[i]);
      i += 1;
    }
  }
  return out;
}

}  // namespace

Items merge_voice_duration_fragments(const Items& items) { return merge_fragments(items, VoicePixels{}); }

Items merge_voice_duration_fragments(const Items& items, const cv::Mat& image, FPoint origin) {
  return merge_fragments(items, VoicePixels{&image, origin});
}

Items merge_consecutive_voice_items(const Items& items) { return merge_consecutive(items, VoicePixels{}); }

Items merge_consecutive_voice_items(const Items& items, const cv::Mat& image, FPoint origin) {
  return merge_consecutive(items, VoicePixels{&image, origin});
}

}  // namespace kx::chatlens
