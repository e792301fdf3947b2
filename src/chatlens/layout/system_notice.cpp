/*
 * Tells notice text from message text in two ways: by hint words or patterns alone, and by a mix
 * of length, width, centring and a notice word. Both strip the text first, read no pixels and keep
 * no state.
 */
#include "chatlens/layout/system_notice.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/words.hpp"

namespace kx::chatlens {
namespace {

constexpr std::size_t kMinBarLength = 10;
constexpr double kMinBarWidthShare = 0.28;
constexpr double kMaxBarOffsetShare = 0.22;
constexpr std::array<py::TextView, 9> kBarNoticeWords = {U"邀请", U"加入", U"群聊",   U"撤回", U"撤销",
                                                        U"通讯录", U"移出", U"群主", U"外部群"};

}  // namespace

bool is_system_text(py::TextView text) {
  const py::Text t = py::strip(text);
  if (t.empty()) return false;
  if (contains_any(t, k::SYSTEM_HINTS)) return true;
  return std::any_of(k::SYSTEM_MSG_PATTERNS.begin(), k::SYSTEM_MSG_PATTERNS.end(),
                     [&](const py::Regex& p) { return p.found_in(t); });
}

bool looks_like_center_system_bar(py::TextView text, double cx, double x1, double x2, double img_w) {
  const py::Text t = py::strip(text);
  if (t.size() < kMinBarLength) return false;
  // At img_w 1000 a bar must be at least 280 wide; a reversed x1 and x2 count as width 0.
  if (std::max(0.0, x2 - x1) < kMinBarWidthShare * img_w) return false;
  // At img_w 1000, cx 300 passes and cx 250 fails; an img_w of 0 fails here for every cx.
  if (std::fabs(cx - 0.5 * img_w) >= kMaxBarOffsetShare * img_w) return false;
  if (looks_like_filename(t) || is_file_size_token(t)) return false;
  return std::any_of(kBarNoticeWords.begin(), kBarNoticeWords.end(),
                     [&](py::TextView w) { return py::contains(t, w); });
}

}  // namespace kx::chatlens
