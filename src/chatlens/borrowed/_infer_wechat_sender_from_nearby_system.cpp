#include "chatlens/borrowed/_infer_wechat_sender_from_nearby_system.hpp"

#include "chatlens/senders/name_forms.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kAbove = 8.0;
constexpr double kBelow = 120.0;
constexpr std::size_t kMaxNicknameLength = 12;

}  // namespace

Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect) {
  static const py::Regex invited_by(UR"re(微信的(.+?)邀请)re");
  static const py::Regex name_char(UR"re([\u4e00-\u9fffA-Za-z])re");
  const double c = (bubble_rect.y1 + bubble_rect.y2) * 0.5;
  for (const auto& it : items) {
    if (it.kind != U"system") continue;
    const Text name = py::strip(it.name);
    if (name.empty()) continue;
    const double cy = (it.rect.y1 + it.rect.y2) * 0.5;
    if (cy < c - kAbove || cy > c + kBelow) continue;
    const auto m = invited_by.search(name);
    if (!m) continue;
    const Text nick = py::strip(m->group_or(1, U""));
    if (nick.empty() || nick.size() > kMaxNicknameLength || !name_char.found_in(nick)) continue;
    return normalize_wechat_at_sender_text(nick + U" @ 微信");
  }
  return U"";
}

}  // namespace kx::chatlens
