/*
 * Accepts known replies first, then short text on a bubble background, and otherwise rejects
 * times, notices, invitations and nicknames in turn. What survives counts as message content.
 */
#include "chatlens/borrowed/looks_like_message_content.hpp"

#include <algorithm>
#include <array>

#include "chatlens/layout/system_notice.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/quotes/bubble_rects.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {

bool looks_like_message_content(py::TextView text, const cv::Mat& bgr, std::optional<IRect> rect) {
  static const std::array<py::TextView, 5> kInvitationWords = {U"公司", U"群聊", U"加入", U"外部", U"通讯录"};
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  // Must come before the rejections, so that a known reply is not lost to the time or nickname
  // tests.
  if (k::VALID_SHORT_REPLY.contains(t) || is_common_short_reply(t)) return true;
  // Without an image or a rect this shortcut is skipped and the wording alone decides.
  if (!bgr.empty() && rect && t.size() <= 8 &&
      rect_has_bubble_body_background(bgr, FRect{double(rect->x1), double(rect->y1), double(rect->x2), double(rect->y2)}) &&
      !is_wechat_at_sender_name(t) && !is_enterprise_at_sender_name(t) && !looks_like_sender_label(t))
    return true;
  // Blanks are removed first because OCR may split a date or time.
  if (is_time_text(t) || k::DATE_TIME_RE.matches(py::replace(t, U" ", U""))) return false;
  if (is_system_text(t)) return false;
  // The word 邀请 alone is not enough; a longer text must also hold one of the invitation words.
  if (t.size() >= 12 && py::contains(t, U"邀请") &&
      std::any_of(kInvitationWords.begin(), kInvitationWords.end(), [&](py::TextView w) { return py::contains(t, w); }))
    return false;
  return !is_wechat_at_sender_name(t) && !looks_like_sender_label(t);
}

}  // namespace kx::chatlens
