#include "chatlens/media/voice_bubbles.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/layout/avatars.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/media/voice_names.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/pixels/voice_wave.hpp"
#include "chatlens/text/text_forms.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kLabelPadLines = 0.3;  // the label's crop reaches this far past its ink
// A voice bubble's transcript starts within this many glyph heights under
// it (its bubble's padding and the short gap above it).
constexpr double kTranscriptGapGlyphs = 1.5;
// Beside no avatars, a bubble right under a voice bubble is its transcript
// when the gap between them is at most this many glyph heights (the
// client's 6 px beside 13 px glyphs; two messages of one member stand
// further apart).
constexpr double kTranscriptGapAloneGlyphs = 0.5;
// A whole voice bubble (a line and its padding) and the short gap under it
// take more than this many glyph heights (the client: 36 px and 6 px beside
// 13 px glyphs).
constexpr double kNoVoiceBubbleAboveGlyphs = 3.0;
// The avatar column beside a bubble's top that shows at least this share of
// the chat background holds no avatar.
constexpr double kBesideAvatarBackgroundShare = 0.9;

// A transcript's completion mark under its text: rows of ink at least this
// many glyph heights (the mark's small print, a few rows at any scale),
// each with at least kMinMarkInkPixelsAt100 px (at 100 %) of ink, read
// between the bubble's ends kept this far inside (its padding, past its
// rounded corners).  A JPEG copy's ringing beside the text's glyphs leaves
// a pixel or two of a row off the fill, no more.
constexpr double kMarkInkGlyphs = 0.4;
constexpr int kMinMarkInkRows = 3;
constexpr double kMinMarkInkPixelsAt100 = 3.0;
constexpr double kMarkEndInsetAt100 = 4.0;
// A line of the item's own text starts at least this many glyph heights
// above the bottom of the item's rect.
constexpr double kTextLineInsideGlyphs = 0.5;
// A pixel off the fill by more than this many of the look's colour
// tolerances is ink: the mark's pale print lies far further off.
constexpr float kInkTolerances = 4.f;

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

bool ink_line_under_text_in_bubble(const PseudoItem& it, const cv::Mat& image, FPoint origin) {
  const std::optional<TextBubble> bubble = bubble_under_item(image, it, origin);
  if (!bubble) return false;
  const PageLook look = look_for(image);
  if (!is_bubble_fill(bubble->fill, look)) return false;
  const IRect r = item_local_rect(it, origin);
  const BubbleRows rows = bubble_rows_around(image, *bubble, r);
  if (rows.bottom >= image.rows) return false;  // the view's bottom edge cuts the bubble: what lies under its text is unseen
  const int inset = static_cast<int>(std::lround(look.px(kMarkEndInsetAt100)));
  const int x1 = std::max(bubble->x1 + inset, 0), x2 = std::min(bubble->x2 - inset, image.cols);
  if (x2 <= x1) return false;
  const float tolerance = kInkTolerances * look.colour_tolerance();
  const int min_pixels = std::max(1, static_cast<int>(std::lround(look.px(kMinMarkInkPixelsAt100))));
  const auto ink_in_row = [&](int y) {
    const auto* row = image.ptr<cv::Vec3b>(y);
    int off = 0;
    for (int x = x1; x < x2 && off < min_pixels; ++x) off += colour_distance(row[x], bubble->fill) > tolerance;
    return off >= min_pixels;
  };
  // The runs of ink rows down the bubble: the item's text lines start well
  // inside its rect; a run that starts lower, past the last of them, is
  // the mark (a rect read with its padding may reach into it).
  const int text_starts_above = r.y2 - static_cast<int>(std::lround(kTextLineInsideGlyphs * look.glyph_unit()));
  int text_end = -1, mark_rows = 0;
  for (int y = std::max(rows.top, 0); y < rows.bottom;) {
    if (!ink_in_row(y)) {
      ++y;
      continue;
    }
    const int start = y;
    while (y < rows.bottom && ink_in_row(y)) ++y;
    if (start < text_starts_above) text_end = y, mark_rows = 0;
    else if (text_end >= 0 && mark_rows == 0) mark_rows = y - start;
  }
  return mark_rows >= std::max(kMinMarkInkRows, static_cast<int>(std::lround(kMarkInkGlyphs * look.glyph_unit())));
}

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

namespace {

// The avatar column on the item's side, where the view shows avatars.
std::optional<ColumnSpan> avatar_column_beside(const PseudoItem& it) {
  const PageLook& look = page_look();
  if (!look.avatar_side || *look.avatar_side <= 0) return std::nullopt;
  return it.side == U"right" ? look.right_avatars : look.left_avatars;
}

bool shows_avatars_beside(const PseudoItem& it) { return avatar_column_beside(it).has_value(); }

// Does the view show avatars in the column on the item's side, and only
// the chat background in that column beside the top of the bubble
// `bubble` (local), from its top row down, where a message's own avatar
// would stand (cut by the view's bottom edge or not)?  The avatar of the
// message above may end in the gap over the bubble: that gap is not looked at.
bool lacks_own_avatar(const PseudoItem& it, IRect bubble, const cv::Mat& image) {
  const std::optional<ColumnSpan> column = avatar_column_beside(it);
  if (!column) return false;
  const PageLook& look = page_look();
  // The avatar stands level with the bubble's top.
  const int y1 = std::max(0, bubble.y1);
  const int y2 = std::min(image.rows, bubble.y1 + *look.avatar_side / 2);
  if (y2 <= y1) return false;
  const cv::Rect beside(column->x1, y1, column->x2 - column->x1, y2 - y1);
  return background_share(image, beside, look) >= kBesideAvatarBackgroundShare;
}

// The row where the avatar beside the voice bubble `voice` (local) ends, in
// the look's avatar column on the item's side: walking down from the
// bubble's top rows while that column shows more than the chat background;
// the bubble's top where no avatar stands beside it or the view shows none.
int own_avatar_bottom(const PseudoItem& it, IRect voice, const cv::Mat& image) {
  const PageLook& look = page_look();
  const std::optional<ColumnSpan>& column = it.side == U"right" ? look.right_avatars : look.left_avatars;
  if (!column || column->x2 <= column->x1) return voice.y1;
  const auto shows_avatar = [&](int y) {
    return background_share(image, cv::Rect(column->x1, y, column->x2 - column->x1, 1), look) <
           kBesideAvatarBackgroundShare;
  };
  int y = std::clamp(voice.y1 + static_cast<int>(look.glyph_unit() / 2), 0, image.rows);
  if (y >= image.rows || !shows_avatar(y)) return voice.y1;
  while (y < image.rows && shows_avatar(y)) ++y;
  return y;
}

// The bubble right under the voice bubble `voice` (local): the row where
// the voice bubble's fill ends and the top row of the next one, past the
// gap of the chat background under it, the first row within
// kTranscriptGapGlyphs glyphs that shows the voice bubble's fill in its
// columns.
struct BubbleUnder {
  int gap_top = 0;
  int top = 0;
};

std::optional<BubbleUnder> bubble_under(const cv::Mat& image, IRect voice, const BgrF& fill) {
  const int reach = voice.y2 + static_cast<int>(kTranscriptGapGlyphs * page_look().glyph_unit());
  int y = std::max(0, voice.y2);
  while (y < std::min(reach, image.rows) && rows_show_fill(image, y, y + 1, voice.x1, voice.x2, fill)) ++y;
  const int gap_top = y;
  for (; y < std::min(reach, image.rows); ++y)
    if (rows_show_fill(image, y, y + 1, voice.x1, voice.x2, fill)) return BubbleUnder{gap_top, y};
  return std::nullopt;
}

// The rows from which the voice item's transcript runs on past the view's
// bottom edge: a bubble right under it (see bubble_under) on its side,
// cut by that edge, that starts beside the voice's own avatar (the next
// message starts below that avatar) or has no avatar of its own where the
// view shows avatars; where it shows none, that starts within a
// transcript's short gap under the voice bubble.
std::optional<int> cut_transcript_top(const PseudoItem& v, const cv::Mat& image, FPoint origin) {
  const IRect voice = item_local_rect(v, origin);
  const bool own = v.side == U"right";
  const CutBubble bubble = bubble_cut_by_view_edge(image, voice, own);
  const auto under = bubble_under(image, voice, bubble.fill);
  if (!under) return std::nullopt;
  const std::optional<int> top = under->top;
  // A probe a glyph wide inside the bubble's column edge, half a glyph
  // under its top: transcript and voice bubble share that edge.
  const int glyph = static_cast<int>(page_look().glyph_unit());
  const int y = std::min(image.rows - 1, *top + glyph / 2);
  const IRect probe = own ? IRect{voice.x2 - 2 * glyph, y, voice.x2 - glyph, y + 1}
                          : IRect{voice.x1 + glyph, y, voice.x1 + 2 * glyph, y + 1};
  if (bubble_cut_by_view_edge(image, probe, own).edge != CutEdge::kBottom) return std::nullopt;
  // Where the view shows no avatars on the voice's side, only the gap tells
  // a transcript from the next message: the transcript's is the shorter.
  if (!shows_avatars_beside(v))
    return *top - under->gap_top <= kTranscriptGapAloneGlyphs * page_look().glyph_unit() ? top : std::nullopt;
  if (*top >= own_avatar_bottom(v, voice, image) && !lacks_own_avatar(v, IRect{voice.x1, *top, voice.x2, image.rows}, image))
    return std::nullopt;
  return top;
}

// Does the bubble of the item's lowest line run on past the view's bottom
// edge (a transcript whose padding the edge cuts, its lines whole)?
bool lowest_bubble_cut_by_bottom_edge(const PseudoItem& it, IRect local, const cv::Mat& image) {
  const int line_h = std::max(1, static_cast<int>(page_look().glyph_unit()));
  const IRect last_line{local.x1, std::max(local.y1, local.y2 - line_h), local.x2, local.y2};
  return bubble_cut_by_view_edge(image, last_line, it.side == U"right").edge == CutEdge::kBottom;
}

// Marks in `cut` the transcripts whose voice bubble the top edge cuts or
// hides: voice items read apart from their bubble (no duration) that start
// within the transcript's gap under a voice item at that edge on their side,
// or so near the edge that no whole voice bubble fits above them.
void mark_transcripts_cut_off_at_top(const Items& items, FPoint origin, std::vector<bool>& cut) {
  const double gap = kTranscriptGapGlyphs * page_look().glyph_unit();
  const double no_bubble_above = kNoVoiceBubbleAboveGlyphs * page_look().glyph_unit();
  const auto transcript_alone = [](const PseudoItem& it) {
    return it.kind == U"voice" && !voice_name_holds_duration(it);
  };
  for (std::size_t i = 0; i < items.size(); ++i)
    if (transcript_alone(items[i]) && item_local_rect(items[i], origin).y1 < no_bubble_above) cut[i] = true;
  for (std::size_t v = 0; v < items.size(); ++v) {
    const IRect voice = item_local_rect(items[v], origin);
    if (items[v].kind != U"voice" || voice.y1 > 0) continue;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const IRect local = item_local_rect(items[i], origin);
      if (i != v && transcript_alone(items[i]) && items[i].side == items[v].side && local.y1 >= voice.y2 &&
          local.y1 <= voice.y2 + gap && local.x1 < voice.x2 && local.x2 > voice.x1)
        cut[i] = true;
    }
  }
}

}  // namespace

Items prune_voice_items_cut_by_view_edges(const Items& items, const cv::Mat& image, FPoint origin) {
  if (image.empty()) return items;
  const auto touches_edge = [&image](IRect local) { return local.y1 <= 0 || local.y2 >= image.rows; };
  std::vector<bool> cut(items.size(), false);
  for (std::size_t v = 0; v < items.size(); ++v) {
    if (items[v].kind != U"voice") continue;
    const auto top = cut_transcript_top(items[v], image, origin);
    if (!top) continue;
    cut[v] = true;
    // What was read of the transcript: the messages on its side in its rows.
    const IRect voice = item_local_rect(items[v], origin);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const IRect local = item_local_rect(items[i], origin);
      if (items[i].kind == U"message" && items[i].side == items[v].side && local.y1 >= voice.y2 &&
          local.y2 > *top && local.x1 < voice.x2 && local.x2 > voice.x1)
        cut[i] = true;
    }
  }
  mark_transcripts_cut_off_at_top(items, origin, cut);
  Items out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& it = items[i];
    if (cut[i]) continue;
    const IRect local = item_local_rect(it, origin);
    if (it.kind == U"voice" && (touches_edge(local) || lowest_bubble_cut_by_bottom_edge(it, local, image))) continue;
    if (may_be_voice_label(it)) {
      const auto bubble = voice_bubble_of_duration_line(it, image, origin);
      if (bubble && touches_edge(screen_to_local_rect(*bubble, origin))) continue;
    }
    out.push_back(it);
  }
  return out;
}

}  // namespace kx::chatlens
