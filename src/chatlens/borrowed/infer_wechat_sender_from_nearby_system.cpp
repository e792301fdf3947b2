/*
 * Searches the system notices around a bubble for the name of the person who sent an invitation,
 * and returns it in the normalized "@ 微信" form. The first usable notice in list order wins, not
 * the nearest; without one the text is empty.
 */
#include "chatlens/borrowed/infer_wechat_sender_from_nearby_system.hpp"

#include "chatlens/senders/name_forms.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {

Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect) {
  // The lazy group stops at the first 邀请, so "微信的A邀请B" yields "A".
  static const py::Regex kInviter(U"微信的(.+?)邀请");
  static const py::Regex kNameChar(U"[\\u4e00-\\u9fffA-Za-z]");
  const double cy = (bubble_rect.y1 + bubble_rect.y2) * 0.5;
  for (const PseudoItem& it : items) {
    if (it.kind != U"system") continue;
    const Text text = py::strip(it.name);
    if (text.empty()) continue;
    const double centre = (it.rect.y1 + it.rect.y2) * 0.5;
    // The notice's centre may lie from 8 rows above the bubble's centre to 120 below.
    if (centre < cy - 8 || centre > cy + 120) continue;
    const auto m = kInviter.search(text);
    if (!m) continue;
    const Text name = py::strip(m->group_or(1, U""));
    if (name.empty() || name.size() > 12 || !kNameChar.found_in(name)) continue;
    return normalize_wechat_at_sender_text(name + U" @ 微信");
  }
  return Text();
}

}  // namespace kx::chatlens
