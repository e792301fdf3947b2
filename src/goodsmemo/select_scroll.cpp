// Scrolling the select list by one step: the UI Automation wheel over the
// page's scroll target, else WM_MOUSEWHEEL messages to the render window;
// the step reports whether the visible thumbnails changed.
#include <cstdio>
#include <exception>

#include "common/pysem/format.hpp"
#include "goodsmemo/flow_settings.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;
namespace uia = platform::uia;

// Does the control fit the list area, and how large is it (0: no)?
long long target_area(const ControlPtr& ctrl, const IRect& content) {
  const int type = ctrl->ControlType();
  // Only documents and panes qualify as something to scroll.
  if (type != uia::DocumentControl && type != uia::PaneControl) return 0;
  const IRect r = ctrl->BoundingRectangle();
  const int width = std::max(0, r.x2 - r.x1), height = std::max(0, r.y2 - r.y1);
  if (height < t::kTargetMinHeight || width < t::kTargetMinWidth) return 0;
  // Only the top and bottom edges are held to the list area, with some slack; a control may be
  // wider than it.
  if (r.y1 < content.y1 - t::kTargetSlack || r.y2 > content.y2 + t::kTargetSlack) return 0;
  // Widened before multiplying, so the product is computed in 64 bits.
  return static_cast<long long>(width) * height;
}

// The UI Automation wheel over the target; whether it returned.
bool wheel_target(const Env& env, const ControlPtr& target, bool down, int times) {
  const FlowSettings& s = flow_settings();
  uia::Wheel wheel;
  wheel.times = times;
  wheel.ratio_x = t::kWheelRatioX;
  wheel.ratio_y = t::kWheelRatioY;
  wheel.interval = s.select_scroll_interval;
  wheel.wait = s.select_scroll_wait;
  wheel.api = true;
  try {
    // Returning without an exception counts as success here. Whether the list really moved is
    // judged later, by comparing probes.
    if (down) target->WheelDown(wheel);
    else target->WheelUp(wheel);
    sprint(env, "[Select] 合并消息同款滚轮 type=" + control_type_name(*target) + " wheelTimes=" + std::to_string(times));
    return true;
  } catch (const std::exception& e) {
    sprint(env, std::string("[Select] Page-Frame 滚轮失败: ") + e.what());
    return false;
  }
}

// Wheel messages at the list's right edge, to the render window first.
bool wheel_messages(const Env& env, Hwnd hwnd, bool down, int times) {
  const IRect content = get_select_list_content_rect(hwnd);
  const int x = content.x2 - t::kWheelPointInset;
  // Halfway down the list area: edges at 80 and 920 give 80 + 420 = 500.
  const int y = content.y1 + static_cast<int>((content.y2 - content.y1) * 0.5);
  // A negative delta turns the wheel toward the user, which scrolls down.
  const int delta = down ? -t::kWheelDelta : t::kWheelDelta;
  // The top window is used only if no message got through to the render window. When no render
  // window is found, both entries are the same handle.
  for (const Hwnd target : {find_chrome_render_hwnd(hwnd), hwnd}) {
    if (target == 0) continue;
    bool delivered = false;
    // The send stands on the left of the || so that it runs on each turn; the other way round, the
    // first delivery would suppress the remaining wheel messages.
    for (int i = 0; i < times; ++i) delivered = send_wm_mousewheel(env, target, x, y, delta) || delivered;
    if (delivered) {
      sprint(env, "[Select] 回退 WM_MOUSEWHEEL hwnd=" + hex_handle(target));
      return true;
    }
  }
  return false;
}

}  // namespace

// Prefers the page's own frame document and otherwise picks the largest document or pane that fits
// the list area. The result may be null, which callers must check before use.
ControlPtr find_select_page_scroll_target(const Env& env, Hwnd hwnd) {
  try {
    ControlPtr root = uia::automation().ControlFromHandle(hwnd);
    if (root) {
      ControlPtr frame = root->Find(uia::DocumentControl, py::T("Page-Frame"), t::kPageFrameDepth);
      if (frame->Exists(0)) return frame;
    }
  } catch (const std::exception&) {
  }
  const IRect content = get_select_list_content_rect(hwnd);
  ControlPtr best;
  long long best_area = 0;
  for (const ControlPtr& ctrl : get_controls_safe(env, hwnd, 3)) {
    try {
      const long long area = target_area(ctrl, content);
      // Strictly greater, so unsuitable controls with area 0 are never chosen and the first of
      // equal areas is kept.
      if (area > best_area) {
        best = ctrl;
        best_area = area;
      }
    } catch (const std::exception&) {
      continue;
    }
  }
  return best;
}

// The point goes out in screen coordinates, as WM_MOUSEWHEEL carries them.
bool send_wm_mousewheel(const Env& env, Hwnd hwnd_target, double screen_x, double screen_y, int delta) {
  if (hwnd_target == 0) return false;
  const int x = static_cast<int>(screen_x), y = static_cast<int>(screen_y);
  try {
    // The low word, for held keys, is 0 and the high word carries the signed delta: -120 travels
    // as 0xFF88.
    const std::int64_t wparam = platform::MAKELONG(0, static_cast<std::int16_t>(delta));
    // Each coordinate is cut to 16 bits so that a negative one does not spill into its neighbour;
    // -10 becomes 0xFFF6, which the receiver reads back as signed.
    const std::int64_t lparam = platform::MAKELONG(x & 0xFFFF, y & 0xFFFF);
    platform::current().SendMessage(hwnd_target, platform::WM_MOUSEWHEEL, wparam, lparam);
    return true;
  } catch (const std::exception& e) {
    sprint(env, "[Select] WM_MOUSEWHEEL 失败 hwnd=" + hex_handle(hwnd_target) + ": " + e.what());
    return false;
  }
}

// Performs one scroll between two measurements and reports whether the measurements differ, not
// whether a wheel call succeeded. Any direction other than "down" scrolls up. Two empty probes
// compare equal, so an unreadable page reports no change.
bool scroll_select_page_step(const Env& env, Hwnd hwnd, const std::string& direction, std::optional<int> wheel_times,
                             std::optional<double> step_sleep) {
  const FlowSettings& s = flow_settings();
  const int times = wheel_times.value_or(s.select_scroll_wheel_times);
  const double settle = step_sleep.value_or(s.select_scroll_step_sleep);
  const bool down = direction == "down";
  sprint(env, "[Select] 滚动 direction=" + direction + " wheelTimes=" + std::to_string(times) +
         " interval=" + py::repr_float(s.select_scroll_interval) + " wait=" + py::repr_float(s.select_scroll_wait) +
         " step_sleep=" + py::repr_float(settle));
  // Focusing comes before the first probe, so both readings are taken with the window in front.
  // Its result is not needed: the scroll is attempted even if focusing failed.
  focus_select_page(env, hwnd);
  const Probe before = select_scroll_probe(env, hwnd, get_controls_safe(env, hwnd, 3));
  ControlPtr target = find_select_page_scroll_target(env, hwnd);
  bool scrolled = target && wheel_target(env, target, down, times);
  // Messages are the fallback for both a missing target and a wheel call that threw. They are not
  // sent after a successful call, which would scroll twice.
  if (!scrolled) scrolled = wheel_messages(env, hwnd, down, times);
  // The list needs time to settle; measuring at once could catch the old position and report no
  // change.
  platform::pause(settle);
  const Probe after = select_scroll_probe(env, hwnd, get_controls_safe(env, hwnd, 3));
  const bool changed = !(after == before);
  sprint(env, std::string("[Select] 滚动完成 scrolled=") + (scrolled ? "True" : "False") +
         " probe_changed=" + (changed ? "True" : "False") + " before=" + probe_text(before) +
         " after=" + probe_text(after));
  return changed;
}

}  // namespace kx::goodsmemo
