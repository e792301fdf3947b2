/*
 * Reduces what OCR read of a chat bubble to the message itself, and trims a bubble's rect so that
 * a time or notice line below stays out. The bubble's shape picks the text path: a narrow one
 * keeps only a leading reply, a wide one its pieces up to the first notice. Trimming works on OCR
 * boxes and shares the wide path's notice test.
 */
#include "chatlens/cropocr/short_reply_crop.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMaxLooseReply = 8;      // characters of a reply that is no known one
constexpr int kLineStartBelowTop = 6;          // a line must start more than this below the top
constexpr int kLineStartReachBelow = 28;       // ... and less than this below the bottom
constexpr double kLeftColumnShare = 0.42;
constexpr int kTrimAbove = 3;
constexpr int kMinTrimmedHeight = 12;
constexpr std::size_t kInviteLineMin = 10;     // characters of an invite line
// A short bubble holds a few characters on one line: its width is at most
// this many times its height, at any display scale ("好的" is 54 x 38 px,
// "好的，明天上午发给你" 160 x 38 px).
constexpr double kShortBubbleMaxAspect = 3.0;

// Longest first, so a reply wins over a shorter one that it begins with. If "好的" is known, "好的，明天"
// gives "好的", but "好的呀" does not match it.
std::optional<Text> known_reply_at_start(const Text& t) {
  static constexpr TextView kFollowers = U"，,。！!？? ";
  for (const Text& reply : common_short_replies_longest_first()) {
    if (t == reply) return reply;
    if (!py::startswith(t, reply)) continue;
    const Text rest = py::strip(TextView(t).substr(reply.size()));
    if (rest.empty() || kFollowers.find(rest[0]) != TextView::npos) return reply;
  }
  return std::nullopt;
}

// Each mark searches what the earlier cuts left, so the text ends before the leftmost mark: "好的
// A邀请B加入了群聊" becomes "好的 A". A text that opens with a mark becomes empty.
Text cut_at_notice_markers(Text t) {
  static const std::array<TextView, 6> kNoticeMarks = {U"微信的", U"邀请", U"加入了", U"外部群", U"群聊", U"聊天记录"};
  for (TextView mark : kNoticeMarks) {
    const long at = py::find(t, mark);
    if (at >= 0) t = py::strip(TextView(t).substr(0, static_cast<std::size_t>(at)));
  }
  return t;
}

bool is_notice_line(const Text& t) {
  if (is_time_text(t) || is_system_text(t)) return true;
  // The length floor keeps these words alone from turning a short piece such as "邀请他" into a
  // notice.
  return t.size() >= kInviteLineMin && (py::contains(t, U"邀请") || py::contains(t, U"加入了"));
}

}  // namespace

Text extract_short_reply_crop_text(TextView text) {
  static const py::Regex kBlankRuns(U"[\\s\\u3000]+");
  const Text stripped = py::strip(text);
  if (stripped.empty()) return Text();
  if (auto reply = known_reply_at_start(stripped)) return *reply;
  const Text t = cut_at_notice_markers(stripped);
  const Text head = t.empty() ? Text() : kBlankRuns.split(t, 1).front().value_or(Text());
  if (is_common_short_reply(head)) return head;
  // An unknown head of nine or more characters is refused, as it is more likely a longer line than
  // a short reply.
  if (head.size() <= kMaxLooseReply && !is_system_text(head) && !is_time_text(head)) return head;
  return Text();
}

namespace {

// At 38 px high the limit is 114 px, so 54 px is short and 160 px is not. A rect without height
// counts as short.
bool is_short_bubble(IRect bubble) {
  const int w = bubble.x2 - bubble.x1, h = bubble.y2 - bubble.y1;
  return h <= 0 || w <= kShortBubbleMaxAspect * h;
}

}  // namespace

Text bubble_crop_reading(TextView text, IRect bubble) {
  if (is_short_bubble(bubble)) return extract_short_reply_crop_text(text);
  static const py::Regex kBlankRuns(U"[\\s\\u3000]+");
  std::vector<Text> kept;
  for (const std::optional<Text>& piece : kBlankRuns.split(py::strip(text))) {
    if (!piece || piece->empty()) continue;
    // Stops rather than skips, because what follows a notice in the reading belongs to it or lies
    // below it.
    if (is_notice_line(*piece)) break;
    kept.push_back(*piece);
  }
  return py::join(U" ", kept);
}

int short_bubble_trim_bottom(IRect rect, const Boxes& boxes, int img_w) {
  int bottom = rect.y2;
  for (const OcrBox& b : boxes) {
    const Text t = py::strip(b.text);
    if (t.empty() || b.y1 <= rect.y1 + kLineStartBelowTop || b.y1 >= rect.y2 + kLineStartReachBelow) continue;
    // An image width of 0 or less turns the column test off.
    if (img_w > 0 && b.cx() >= kLeftColumnShare * img_w) continue;
    // The minimum makes box order irrelevant and never lowers the bottom. For a rect from y 100 to
    // 140, a notice starting at 130 gives 127, while one at 150 leaves 140.
    if (is_notice_line(t)) bottom = std::min(bottom, trunc_px(b.y1) - kTrimAbove);
  }
  return bottom;
}

bool keeps_short_bubble_trim(IRect rect, int bottom) { return bottom > rect.y1 + kMinTrimmedHeight; }

IRect trim_short_bubble_rect_before_below_ocr(IRect rect, const Boxes& boxes, int img_w) {
  const int bottom = short_bubble_trim_bottom(rect, boxes, img_w);
  if (keeps_short_bubble_trim(rect, bottom)) return {rect.x1, rect.y1, rect.x2, bottom};
  return rect;
}

}  // namespace kx::chatlens
