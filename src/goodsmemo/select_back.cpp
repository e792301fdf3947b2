// Leaving the select page by its back control: the leftmost small image.
#include <algorithm>
#include <exception>
#include <tuple>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;
namespace uia = platform::uia;

// One image that may be the back control, with the corner it is sorted by. Keeping the control
// itself lets the click go ahead without a second search of the tree.
struct Candidate {
  int left = 0, top = 0;
  ControlPtr control;
};

bool back_sized(int width, int height) {
  return width >= t::kBackMinSide && width <= t::kBackMaxSide && height >= t::kBackMinSide && height <= t::kBackMaxSide;
}

std::vector<Candidate> back_candidates(const Controls& controls) {
  std::vector<Candidate> found;
  for (const ControlPtr& ctrl : controls) {
    // A control that throws while being read is dropped alone, and the rest are still considered.
    try {
      if (ctrl->ControlType() != uia::ImageControl) continue;
      const IRect r = ctrl->BoundingRectangle();
      if (back_sized(std::max(0, r.x2 - r.x1), std::max(0, r.y2 - r.y1))) found.push_back({r.x1, r.y1, ctrl});
    } catch (const std::exception&) {
      continue;
    }
  }
  // Leftmost first, then topmost: (10, 40) comes before (10, 90), and both come before (30, 5).
  // Equal corners keep the order of the control list.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.left, a.top) < std::tie(b.left, b.top);
  });
  return found;
}

}  // namespace

bool click_select_page_back(const Env& env, Hwnd hwnd) {
  debug_dump_select_page_controls(env, hwnd, "返回前", std::nullopt);
  const std::vector<Candidate> candidates = back_candidates(get_controls_safe(env, hwnd, 3));
  if (candidates.empty()) return false;
  const std::size_t tries = std::min<std::size_t>(candidates.size(), t::kBackCandidates);
  for (std::size_t i = 0; i < tries; ++i) {
    // The next candidate is tried only when both the control's own click and the mouse fallback
    // threw. True means a click was issued, not that the page has changed.
    if (click_control_center(*candidates[i].control, t::kBackAfterClick)) {
      sprint(env, "[Select] 已点击返回上一页");
      return true;
    }
  }
  sprint(env, "[Select] 点击返回失败");
  return false;
}

}  // namespace kx::goodsmemo
