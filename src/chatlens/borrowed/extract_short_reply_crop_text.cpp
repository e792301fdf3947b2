/*
 * Tries the known short replies first, then cuts off notice wording and falls back to the first
 * word of what remains. An empty result means that no usable reply was found.
 */
#include "chatlens/borrowed/extract_short_reply_crop_text.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "chatlens/layout/system_notice.hpp"
#include "chatlens/intake/text_tests.hpp"
#include "chatlens/setup/words.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

py::Text extract_short_reply_crop_text(py::TextView text) {
  static const std::vector<py::Text> kReplies = [] {
    std::vector<py::Text> r = k::COMMON_SHORT_REPLIES.items();
    // Longest first, so a reply that begins with a shorter one is found whole.
    std::stable_sort(r.begin(), r.end(), [](const py::Text& a, const py::Text& b) { return a.size() > b.size(); });
    return r;
  }();
  static const std::array<py::TextView, 6> kNoticeMarks = {U"微信的", U"邀请", U"加入了", U"外部群", U"群聊", U"聊天记录"};
  static const py::TextView kFollowers = U"，,。！!？? ";
  static const py::Regex kSpaces(U"[\\s\\u3000]+");
  py::Text t = py::strip(text);
  if (t.empty()) return t;
  for (const py::Text& reply : kReplies) {
    if (t == reply) return reply;
    if (!py::startswith(t, reply)) continue;
    // The remainder must be empty or start with punctuation. With a listed reply "好的", "好的，明天"
    // returns at once, while "好的明天" goes on to the later steps.
    const py::Text rest = py::strip(py::TextView(t).substr(reply.size()));
    if (rest.empty() || kFollowers.find(rest[0]) != py::TextView::npos) return reply;
  }
  // Each mark cuts the text already shortened by the marks before it, so the earliest one present
  // sets the end.
  for (py::TextView mark : kNoticeMarks) {
    const long at = py::find(t, mark);
    if (at >= 0) t = py::strip(py::TextView(t).substr(0, static_cast<std::size_t>(at)));
  }
  py::Text head;
  if (!t.empty()) head = kSpaces.split(t, 1).front().value_or(py::Text());
  if (is_common_short_reply(head)) return head;
  // An unlisted word passes only with at most 8 characters and if it is neither a notice nor a
  // time.
  if (head.size() <= 8 && !is_system_text(head) && !is_time_text(head)) return head;
  return py::Text();
}

}  // namespace kx::chatlens
