/*
 * Drops OCR boxes and items that carry the chat interface's own text instead of a message. Pruning
 * takes two passes: the first gathers the rects of the image and video items, the second tests
 * each item against them, since counters and durations are noise only over a picture. The item's
 * side picks the rules: right-side items face a short list, the others a longer chain of text and
 * size tests. A letter reply on a message bubble overrides a noise verdict, which needs the
 * screenshot. OCR boxes are filtered separately, by the badge text test plus limits on size and
 * position.
 */
#include "chatlens/intake/noise.hpp"

#include <algorithm>

#include "chatlens/pixels/text_bubble.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

using py::Regex;

constexpr std::size_t kMaxBadgeLength = 16;
constexpr double kMaxBadgeHeight = 24;
constexpr double kMaxBadgeWidth = 160;
constexpr double kBadgeTopShare = 0.12;
constexpr double kMinBadgeTopLimit = 48;
constexpr int kMinCjkItemHeight = 16;
constexpr int kMinCjkItemWidth = 32;
constexpr std::size_t kMaxLatinFragment = 2;
constexpr std::size_t kMaxFileFragment = 4;

// An unknown kind is noise on this side, while the general rules keep it. The tests for sizes,
// counters and short letters are not applied here.
bool is_own_side_noise(const PseudoItem& it, const Text& name) {
  if (it.kind == U"unknown") return true;
  if (name == U"[未知消息]" || name == U"未知消息") return true;
  if (looks_like_sender_label(name)) return true;
  return is_chat_scroll_badge_text(name);
}

// The looser token test counts only when no file extension is found in the name, so a text that
// still names a file is not taken for a bare size.
bool is_bare_size(const Text& name) {
  if (k::FILE_SIZE_ONLY_RE.matches(name)) return true;
  return is_file_size_token(name) && !k::FILE_EXT_RE.found_in(name);
}

// A two- or three-digit counter drawn over a picture.
bool is_counter_over_media(const PseudoItem& it, const Text& name, const std::vector<IRect>& media) {
  static const Regex counter(UR"re(\d{2,3})re");
  if (!counter.fullmatch(name)) return false;
  const IRect r = it.rect;
  // Any real overlap is enough, but touching edges are not: an item starting at x 200 misses a
  // picture that ends at 200.
  return std::any_of(media.begin(), media.end(), [&](const IRect& m) {
    return std::min(m.x2, r.x2) > std::max(m.x1, r.x1) && std::min(m.y2, r.y2) > std::max(m.y1, r.y1);
  });
}

// A video duration whose item centre lies on a media rect.
bool is_duration_on_media(const PseudoItem& it, const Text& name, const std::vector<IRect>& media) {
  static const Regex duration(UR"re(\d{1,2}:\d{2})re");
  if (!duration.fullmatch(name)) return false;
  const double cx = (it.rect.x1 + it.rect.x2) * 0.5;
  const double cy = (it.rect.y1 + it.rect.y2) * 0.5;
  // The centre must lie on the picture, bounds included: an item from x 190 to 220 has its centre
  // at 205 and misses a picture ending at 200.
  return std::any_of(media.begin(), media.end(), [&](const IRect& m) {
    return m.x1 <= cx && cx <= m.x2 && m.y1 <= cy && cy <= m.y2;
  });
}

bool is_short_latin(const Text& name) {
  static const Regex latin(UR"re([A-Za-z]+)re");
  return name.size() <= kMaxLatinFragment && latin.fullmatch(name).has_value();
}

// A size glued in front of a nickname ("29B 张三 @ 微信").
bool is_size_before_nickname(const Text& name) {
  // The unit must be followed by a blank, and what remains must itself look like a sender label,
  // so a sentence that merely opens with a size is not caught by this rule.
  static const Regex size_head(Text(UR"re(^[\d.]+\s*)re") + Text(k::FILE_SIZE_UNIT) + Text(UR"re(\s+)re"),
                               py::RE_IGNORECASE);
  const auto m = size_head.match(name);
  if (!m) return false;
  const Text rest = py::strip(py::slice_from(name, m->end()));
  return !rest.empty() && looks_like_sender_label(rest);
}

bool is_short_file_fragment(const Text& name) {
  // An opening bracket, ASCII or full-width, exempts the fragment.
  static const Regex open_paren(UR"re([\(（])re");
  return name.size() <= kMaxFileFragment && looks_like_file_name_fragment(name) && !open_paren.found_in(name);
}

bool is_resolution_caption(const Text& name) {
  static const Regex resolution(UR"re(\d{3,5}\s*[×xX]\s*\d{3,5})re");
  // Blanks go first, so "1920 × 1080" is tested as "1920×1080".
  return resolution.fullmatch(py::replace(name, U" ", U"")).has_value();
}

bool is_lone_cjk_noise(const PseudoItem& it) {
  const int width = std::max(it.rect.x2 - it.rect.x1, 0);
  // Both limits must hold for the glyph to stay: a rect 40 wide and 20 high is kept, one 20 by 20
  // is noise.
  return !(item_height(it) >= kMinCjkItemHeight && width >= kMinCjkItemWidth);
}

// A letter or two on a message bubble's fill is that bubble's reply ("I",
// "N", "OK"), however little its text tells.  (A lone CJK glyph is told by
// its rect's size.)
bool is_letter_reply_on_a_bubble(const PseudoItem& it, const cv::Mat& image_bgr, FPoint origin) {
  if (image_bgr.empty() || it.kind != U"message") return false;
  return is_short_latin(stripped_name(it)) && text_on_a_message_bubble(image_bgr, it, origin);
}

}  // namespace

bool is_chat_scroll_badge_text(TextView text) {
  static const Regex count_badge(UR"re(\d+条?新消(?:息)?)re");
  // Allows up to two characters of any kind between the number and 新消, so a badge whose 条 was
  // misread still matches.
  static const Regex loose_count_badge(UR"re(\d+.{0,2}新消(?:息)?)re");
  const Text t = remove_ws(text);
  if (t.empty() || t.size() > kMaxBadgeLength) return false;
  if (k::NEW_MESSAGES_BADGE_RE.matches(t)) return true;
  return count_badge.fullmatch(t).has_value() || loose_count_badge.fullmatch(t).has_value();
}

bool is_chat_scroll_badge_box(const OcrBox& b, double img_h, double) {
  return is_chat_scroll_badge_text(b.text) && b.h() <= kMaxBadgeHeight && b.w() <= kMaxBadgeWidth &&
         b.cy() <= std::max(img_h * kBadgeTopShare, kMinBadgeTopLimit);
}

Boxes filter_chat_ui_ocr_boxes(const Boxes& boxes, double img_h, double img_w) {
  Boxes out;
  for (const auto& b : boxes)
    if (!is_chat_scroll_badge_box(b, img_h, img_w)) out.push_back(b);
  return out;
}

int item_height(const PseudoItem& it) { return std::max(it.rect.y2 - it.rect.y1, 0); }

bool is_noise_message_item(const PseudoItem& it, const std::vector<IRect>& media_rects) {
  // Comes before the side test, so these kinds are kept on either side whatever their text.
  if (kind_is_any(it, {U"time", U"system", U"image", U"video", U"sender"})) return false;
  const Text name = stripped_name(it);
  if (it.side == U"right") return is_own_side_noise(it, name);
  if (it.kind == U"unknown") return false;
  if (name.empty() || is_chat_scroll_badge_text(name) || k::FILE_ICON_LETTER_RE.matches(name)) return true;
  if (is_bare_size(name)) return true;
  if (is_counter_over_media(it, name, media_rects) || is_duration_on_media(it, name, media_rects)) return true;
  // A single CJK character is settled by its rect alone; the fragment tests below never see it.
  if (name.size() == 1 && is_cjk(name[0])) return is_lone_cjk_noise(it);
  if (is_short_latin(name) || is_size_before_nickname(name) || is_short_file_fragment(name)) return true;
  return is_resolution_caption(name);
}

// With no screenshot the letter-reply exception cannot apply.
Items prune_noise_message_items(const Items& items, double) { return prune_noise_message_items(items, cv::Mat(), {}); }

Items prune_noise_message_items(const Items& items, const cv::Mat& image_bgr, FPoint origin) {
  std::vector<IRect> media;
  // Collected from the whole list beforehand, so an item listed ahead of its picture is still
  // tested against it.
  for (const auto& it : items)
    if (kind_is_any(it, {U"image", U"video"})) media.push_back(it.rect);
  Items out;
  // The bubble test reads pixels and runs only for items already judged noise.
  for (const auto& it : items)
    if (!is_noise_message_item(it, media) || is_letter_reply_on_a_bubble(it, image_bgr, origin)) out.push_back(it);
  return out;
}

}  // namespace kx::chatlens
