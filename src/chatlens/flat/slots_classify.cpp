#include "chatlens/flat/slots_classify.hpp"

#include <algorithm>

#include "chatlens/flat/slots_names.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;
using py::Text;
using py::TextView;

constexpr TextView kVoiceClass = U"Vodizu::ChatVoiceItemView";
constexpr TextView kBubbleClass = U"Vodizu::ChatBubbleItemView";
constexpr TextView kNoteClass = U"Vodizu::ChatNoteCardItemView";
constexpr TextView kReferClass = U"Vodizu::ChatBubbleReferItemView";
constexpr TextView kTextClass = U"Vodizu::ChatTextItemView";

// "聊天记录" counts as a card sign within this many leading characters.
constexpr long kCardWordHead = 24;
// "微信" counts as a file-card footer within this many trailing characters.
constexpr long kFileFooterTail = 10;
// A badge may begin at most this far below the picture's bottom.
constexpr int kBadgeMaxBelow = 36;
// A badge below the picture ends at most this many of its own heights left
// of the picture's right edge (a ratio, so it holds at every display scale).
constexpr double kBadgeRightReachHeights = 2.5;
// The badge and the picture overlap horizontally by at least this much.
constexpr int kBadgeMinOverlap = 8;
// The badge may stick out of the picture's span by this much on either side.
constexpr int kBadgeSpanMargin = 4;

const Regex& voice_seconds_start() { static const Regex re(U"^\\d{1,3}[\"'″]?\\s*秒"); return re; }
const Regex& chat_record_prefix() { static const Regex re(U".{0,8}的聊天记录"); return re; }
const Regex& video_with_duration() { static const Regex re(U"^\\[?视频\\]?\\s*\\d{1,2}:\\d{2}"); return re; }
const Regex& first_duration() { static const Regex re(U"(\\d{1,2}:\\d{2})"); return re; }

bool is_voice_text(const Text& t) {
  return py::startswith(t, U"语音") || py::startswith(t, U"[语音]") || voice_seconds_start().matches(t);
}

bool is_note_card_text(const Text& t) {
  return py::startswith(t, U"笔记") && !py::contains(t, U"已收到") && !py::contains(t, U"采集成功");
}

bool is_card_text(const Text& t) {
  if (py::startswith(t, U"小程序") || py::startswith(t, U"聊天记录")) return true;
  if (chat_record_prefix().matches(t)) return true;
  return py::contains(py::slice_to(t, kCardWordHead), U"聊天记录") && !py::contains(t, U"采集成功");
}

bool has_file_card_footer(const Text& t) {
  return k::FILE_SIZE_TAIL_RE.found_in(t) || py::contains(t, U"微信电脑版") ||
         py::contains(py::slice_from(t, -kFileFooterTail), U"微信");
}

bool is_file_text(const Text& t) {
  if (py::startswith(t, U"文件") || py::startswith(t, U"[文件]")) return true;
  if (k::FILE_EXT_RE.found_in(t)) return true;
  return looks_like_filename(t) && has_file_card_footer(t);
}

bool is_video_text(const Text& t) {
  return video_with_duration().matches(t) || t == U"视频" || t == U"[视频]";
}

bool is_picture_text(const Text& t) { return t == U"图片" || py::startswith(t, U"[图片]"); }

// Every time row of the flat tree has the side "center", a badge read on a
// thumbnail too: the geometry alone tells them apart.
bool is_duration_badge(const PseudoItem& b) {
  return b.kind == U"time" && k::MEDIA_DURATION_RE.matches(py::strip(b.name));
}

// Does a row below the picture end near the picture's right edge, where the
// badge stands, rather than out in its width as a chat time centred in the
// view under a wide picture does?
bool reaches_picture_right_edge(const IRect& pr, const IRect& br) {
  return pr.x2 - br.x2 <= kBadgeRightReachHeights * std::max(0, br.y2 - br.y1);
}

// A badge lies on the picture, or just below it near its right edge, within
// its span, overlapping it by at least the least overlap.
bool badge_sits_on_picture(const PseudoItem& p, const PseudoItem& b) {
  const IRect& pr = p.rect;
  const IRect& br = b.rect;
  const bool inside = br.y1 >= pr.y1 && br.y1 < pr.y2;
  const bool just_below = br.y1 >= pr.y2 && br.y1 <= pr.y2 + kBadgeMaxBelow && reaches_picture_right_edge(pr, br);
  const bool within_span = br.x1 >= pr.x1 - kBadgeSpanMargin && br.x2 <= pr.x2 + kBadgeSpanMargin;
  const bool overlaps = std::min(pr.x2, br.x2) - std::max(pr.x1, br.x1) >= kBadgeMinOverlap;
  return (inside || just_below) && within_span && overlaps;
}

PseudoItem merged_video(const PseudoItem& p, const PseudoItem& b) {
  const Text d = py::strip(b.name);
  PseudoItem v;
  v.name = flat_ocr_format_video_name(d);
  v.class_name = Text(kReferClass);
  v.aid = p.aid.empty() ? Text(k::BUBBLE_AID) : p.aid;
  v.side = p.side.empty() ? Text(U"left") : p.side;
  v.rect = {std::min(p.rect.x1, b.rect.x1), p.rect.y1, std::max(p.rect.x2, b.rect.x2), std::max(p.rect.y2, b.rect.y2)};
  v.kind = U"video";
  v.extras = p.extras;
  v.extras.set("msg_type", Text(U"video"));
  v.extras.set("duration", d);
  return v;
}

}  // namespace

SlotClass flat_ocr_classify_text_message(TextView text) {
  const Text t = flat_ocr_clean_emoji_noise_text(text);
  if (t.empty()) return {Text(), Text(kTextClass), U"message"};
  if (is_voice_text(t)) return {flat_ocr_format_voice_name(t), Text(kVoiceClass), U"voice"};
  if (k::TRANSFER_RE.found_in(t)) return {t, Text(kBubbleClass), U"transfer"};
  if (is_note_card_text(t)) return {t, Text(kNoteClass), U"note"};
  if (is_card_text(t)) return {t, Text(kBubbleClass), U"card"};
  if (is_file_text(t)) return {flat_ocr_format_file_name(t), Text(kBubbleClass), U"file"};
  if (is_video_text(t)) {
    auto m = first_duration().search(t);
    return {flat_ocr_format_video_name(m ? m->group_or(1, U"") : Text()), Text(kReferClass), U"video"};
  }
  if (is_picture_text(t)) return {U"图片", Text(kReferClass), U"image"};
  return {t, Text(kTextClass), U"message"};
}

ItemSlots flat_ocr_merge_image_with_duration_slots(const Items& items) {
  ItemSlots out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PseudoItem& p = items[i];
    if (p.kind == U"image" && i + 1 < items.size()) {
      const PseudoItem& b = items[i + 1];
      if (is_duration_badge(b) && badge_sits_on_picture(p, b)) {
        out.emplace_back(merged_video(p, b));
        ++i;
        continue;
      }
    }
    out.emplace_back(i);
  }
  return out;
}

Items flat_ocr_merge_image_with_duration(const Items& items) {
  return materialize_slots(flat_ocr_merge_image_with_duration_slots(items), items);
}

}  // namespace kx::chatlens
