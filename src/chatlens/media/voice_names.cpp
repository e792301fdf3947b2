#include "chatlens/media/voice_names.hpp"

#include <algorithm>
#include <set>

#include "chatlens/core/page_look.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/media/voice_bubbles.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/names/name_cleaning.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr TextView kDone = U"√转换完成";
constexpr double kMinHorizontalOverlap = 0.18;
constexpr double kMaxOverlapAbove = 6;
constexpr std::size_t kMinTranscriptLength = 6;
constexpr std::size_t kMaxBareDurationLength = 4;
constexpr std::size_t kMinVoiceLabelLength = 3;
// A transcript carrying the completion mark sits in a bubble of its own right
// under the voice bubble; the gap between the two lines grows with the display
// scale (about 24 px at 100 %, 42 px at 175 %).  On a measured look the
// bound is stated at 100 %; without one it is the consecutive-voice bound.
constexpr double kMarkedTranscriptMaxGapAt100 = 30;
constexpr double kMarkedTranscriptMaxGap = 52;

struct DurationSplit {
  Text d;  // digits and a plain double quote, or ""
  Text rest;
};

DurationSplit split_duration(const Text& raw) {
  static const Regex marked(UR"re((\d{1,2})[-'"″])re");
  static const Regex leading_digits(UR"re(^(\d{1,2})\s+)re");
  static const Regex only_digits(UR"re(\d{1,2})re");
  auto m = marked.search(raw);
  if (!m) m = leading_digits.match(raw);
  if (m) return {m->group_or(1, U"") + U"\"", py::strip(py::slice_from(raw, m->end(0)))};
  if (only_digits.fullmatch(raw)) return {raw + U"\"", Text()};
  return {Text(), raw};
}

Text clean_transcript(Text r, const Text& d) {
  static const Regex leading_voice(UR"re(^语音\s*)re");
  // The completion mark, also as OCR reads its tick: a "V" or "/" of its own ("V转换完成").
  static const Regex leading_done(UR"re(^[√✓Vv/]\s*转换完成\s*)re");
  static const Regex trailing_done(UR"re((?:[√✓]|(?<!\S)[Vv/])\s*转换完成\s*$)re");
  r = py::strip(leading_voice.sub(U"", r));
  if (!d.empty() && py::startswith(r, d)) r = py::lstrip(py::slice_from(r, long(d.size())));
  r = py::strip(r);
  r = py::strip(leading_done.sub(U"", r));
  r = py::strip(trailing_done.sub(U" √转换完成", r));
  if (!py::contains(r, U"转换完成")) r = r.empty() ? Text(kDone) : py::strip(r + U" " + Text(kDone));
  return r;
}

Text with_one_blank(const Text& s) { return py::strip(s) + U" "; }

// What the pixels say of an item's line: looked at (with the screenshot),
// and the sound wave seen beside a duration, with its bubble.
struct WaveEvidence {
  bool image = false;
  bool seen = false;
  IRect bubble{};
};

WaveEvidence wave_evidence(const PseudoItem& it, const VoicePixels& px) {
  if (!px.shown()) return {};
  const auto bubble = voice_bubble_of_duration_line(it, *px.image, px.origin);
  return {true, bubble.has_value(), bubble.value_or(IRect{})};
}

// A bare duration (5", 7) reads as voice; with the screenshot the wave
// decides: a bare number without the wave beside it is a reply.
bool bare_duration_reads_as_voice(const Text& own_name, const WaveEvidence& wave) {
  if (wave.image) return wave.seen;
  return k::VOICE_DURATION_RE.matches(own_name) && own_name.size() <= kMaxBareDurationLength;
}

bool reads_as_voice(const Text& text, const Text& own_name, const WaveEvidence& wave) {
  if (k::VOICE_TRANSCRIBE_HINT.found_in(text)) return true;
  if (bare_duration_reads_as_voice(own_name, wave)) return true;
  return k::VOICE_RE.found_in(text) && text.size() > kMinVoiceLabelLength;
}

// Is the item a voice bubble of its own, as far as the pass can tell?
bool whole_voice_bubble(const PseudoItem& it, const VoicePixels& px) {
  return px.shown() && is_whole_voice_bubble(it, *px.image, px.origin);
}

// One item's walk state: its text and rect so far and its sender.
struct VoiceDraft {
  Text name, text, sender;
  IRect rect;
  DynMap extras;
};

// The item's trimmed name, a duration without the sound wave read beside it:
// the pixels' duration when the wave shows, else the engine's readings of
// the wave taken off when no screenshot tells.
Text voice_line_name(const PseudoItem& it, const VoicePixels& px) {
  if (!px.shown()) return without_voice_wave_glyphs(stripped_name(it));
  return voice_wave_of(it, *px.image, px.origin) ? duration_among_glyphs(stripped_name(it)) : stripped_name(it);
}

// A nickname row is never a voice transcript: the duration above it belongs
// to another bubble ("5\" Lucy @ 微信" would name the next speaker wrongly).
bool is_nickname_row(const PseudoItem& it, const Text& name) {
  return it.kind == U"sender" || looks_like_sender_label(name);
}

// Does the item carry a transcript's completion mark: read in its text, or
// where the engine missed the mark's pale print, a line of ink under its
// text inside its message bubble?
bool carries_completion_mark(const PseudoItem& it, const Text& name, const VoicePixels& px) {
  if (k::VOICE_TRANSCRIBE_HINT.found_in(name)) return true;
  return px.shown() && it.kind == U"message" && ink_line_under_text_in_bubble(it, *px.image, px.origin);
}

// The gap a transcript may keep below its duration line: wider when the
// completion mark proves it a transcript bubble of its own.
double transcript_max_gap(bool marked) {
  const PageLook& look = page_look();
  if (!marked) return look.px(kDefaultVoiceMaxGap);
  return look.measured ? look.px(kMarkedTranscriptMaxGapAt100) : kMarkedTranscriptMaxGap;
}

// The duration line above a transcript, else "": a message that reads as a
// bare duration (a whole voice bubble only above a transcript with the
// completion mark: a text bubble below it is a message of its own), or a
// voice item holding only its duration above a transcript with the mark.
Text duration_above(const PseudoItem& prev, bool marked, const VoicePixels& px) {
  if (prev.kind == U"message") {
    const Text line = voice_line_name(prev, px);
    if (whole_voice_bubble(prev, px) && !marked) return Text();
    // With the screenshot, a number without its seconds mark and without
    // the sound wave beside it is a reply, no voice's duration, unless a
    // completion mark shows a transcript under it.
    static const Regex number_alone(UR"re(^\d{1,2}$)re");
    if (!marked && px.shown() && number_alone.fullmatch(py::strip(line)) && !wave_evidence(prev, px).seen)
      return Text();
    return k::VOICE_DURATION_RE.matches(line) ? line : Text();
  }
  if (prev.kind == U"voice" && marked) return bare_voice_duration(prev);
  return Text();
}

// A duration below a duration is the next voice message, not a transcript;
// so is a voice item that carries its own label.
bool holds_its_own_duration(const PseudoItem& it, const Text& name) {
  if (k::VOICE_DURATION_RE.matches(name) || py::startswith(name, U"语音")) return true;
  return it.kind == U"voice" && !bare_voice_duration(it).empty();
}

// A picture or video under a number (a reply "1" above a video's thumbnail)
// is no transcript: the two stay apart.
bool duration_line_above(const PseudoItem& prev, const PseudoItem& cur, const Text& name, const VoicePixels& px) {
  if (kind_is_any(cur, {U"image", U"video", U"media"})) return false;
  if (is_nickname_row(cur, name) || holds_its_own_duration(cur, name)) return false;
  const bool marked = carries_completion_mark(cur, name, px);
  if (duration_above(prev, marked, px).empty()) return false;
  return (marked || name.size() >= kMinTranscriptLength) && items_vertically_close(prev, cur, transcript_max_gap(marked));
}

}  // namespace

// The duration a voice item holds when it holds nothing else:
// 「语音 33" √转换完成 」 gives 「33"」, one with a transcript gives "".
Text bare_voice_duration(const PseudoItem& it) {
  static const Regex voice_label(UR"re(^语音\s*)re");
  static const Regex done_mark(UR"re(\s*[√✓]\s*转换完成\s*$)re");
  const Text rest = py::strip(done_mark.sub(U"", voice_label.sub(U"", stripped_name(it))));
  return k::VOICE_DURATION_RE.matches(rest) ? rest : Text();
}

bool voice_name_holds_duration(const PseudoItem& it) {
  static const Regex voice_label(UR"re(^语音\s*)re");
  return !split_duration(voice_label.sub(U"", stripped_name(it))).d.empty();
}

Text format_voice_message_name(TextView name) {
  const Text raw = collapse_ws(strip_spurious_quote_suffix(name));
  const DurationSplit split = split_duration(raw);
  const Text r = clean_transcript(split.rest, split.d);
  const bool voice_prefixed = py::startswith(raw, U"语音");
  if (!split.d.empty() && !voice_prefixed) return with_one_blank(U"语音 " + split.d + U" " + r);
  if (!voice_prefixed && k::VOICE_TRANSCRIBE_HINT.found_in(raw)) return with_one_blank(U"语音 " + r);
  return raw + U" ";
}

bool items_vertically_close(const PseudoItem& a, const PseudoItem& b, double max_gap) {
  const double gap = b.rect.y1 - a.rect.y2;
  if (gap < -kMaxOverlapAbove || gap > max_gap) return false;
  const double overlap = std::min(a.rect.x2, b.rect.x2) - std::max(a.rect.x1, b.rect.x1);
  const double narrower = std::max(1, std::min(a.rect.x2 - a.rect.x1, b.rect.x2 - b.rect.x1));
  return overlap / narrower >= kMinHorizontalOverlap;
}

PseudoItem voice_item_from(const PseudoItem& source, Text name, IRect rect, DynMap extras) {
  PseudoItem v = source;
  v.name = std::move(name);
  v.class_name = U"Vodizu::ChatVoiceItemView";
  if (v.aid.empty()) v.aid = Text(k::BUBBLE_AID);
  if (v.side.empty()) v.side = U"left";
  v.rect = rect;
  v.kind = U"voice";
  v.extras = std::move(extras);
  return v;
}

namespace {

Items reclassify_voice_items(const Items& items, const VoicePixels& px) {
  std::set<std::size_t> consumed;
  Items out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (consumed.count(i)) continue;
    const PseudoItem& it = items[i];
    const Text own = strip_spurious_quote_suffix(py::strip(it.name));
    VoiceDraft v{px.shown() ? own : without_voice_wave_glyphs(own), Text(), extras_sender(it), it.rect, it.extras};
    const WaveEvidence wave = wave_evidence(it, px);
    if (wave.seen) {  // the duration as the wave's bubble shows it, in its canonical form
      v.name = duration_among_glyphs(stripped_name(it));
      v.rect = wave.bubble;
    }
    v.text = v.name;
    if (i > 0 && !consumed.count(i - 1) && duration_line_above(items[i - 1], it, v.name, px)) {
      // A mark the pixels showed is written into the transcript as the engine would read it.
      const bool marked = carries_completion_mark(it, v.name, px);
      const bool read_mark = k::VOICE_TRANSCRIBE_HINT.found_in(v.name);
      v.text = py::strip(duration_above(items[i - 1], marked, px) + U" " + v.name +
                         (marked && !read_mark ? U" " + Text(kDone) : Text()));
      v.rect = stacked_union(items[i - 1].rect, it.rect);
      if (v.sender.empty()) v.sender = extras_sender(items[i - 1]);
      consumed.insert(i - 1);
      out.pop_back();
    }
    if (it.kind == U"message" && py::startswith(v.text, U"转换完成") && i + 1 < items.size() &&
        items[i + 1].kind == U"message" && items_vertically_close(it, items[i + 1])) {
      v.text = py::strip(v.text + U" " + stripped_name(items[i + 1]));
      v.rect = stacked_union(v.rect, items[i + 1].rect);
      consumed.insert(i + 1);
    }
    if (reads_as_voice(v.text, v.name, wave) && kind_is_any(it, {U"message", U"voice", U"unknown"})) {
      if (!v.sender.empty()) v.extras.set("sender", Dyn(normalize_wechat_at_sender_text(v.sender)));
      out.push_back(voice_item_from(it, format_voice_message_name(v.text), v.rect, std::move(v.extras)));
    } else if (v.text != stripped_name(it)) {
      PseudoItem rebuilt = it;
      rebuilt.name = v.text + U" ";
      rebuilt.rect = v.rect;
      out.push_back(std::move(rebuilt));
    } else {
      out.push_back(it);
    }
  }
  return out;
}

}  // namespace

Items reclassify_voice_message_items(const Items& items) { return reclassify_voice_items(items, VoicePixels{}); }

Items reclassify_voice_message_items(const Items& items, const cv::Mat& image, FPoint origin) {
  return reclassify_voice_items(items, VoicePixels{&image, origin});
}

}  // namespace kx::chatlens
