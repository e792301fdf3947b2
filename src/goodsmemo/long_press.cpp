/*
 * Presses and holds the left mouse button on a control's centre for a given time. The centre is
 * read before anything moves, so an unreadable control ends the call without touching the mouse.
 * Press and release each have a fallback, and a HeldButton records which of them went through, so
 * that every way out is covered.
 */
#include "goodsmemo/long_press.hpp"

#include "goodsmemo/arith.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace pf = kx::platform;
namespace uia = kx::platform::uia;
using pf::pause;

namespace {

// Sends a release when the call leaves with the button still down.
class HeldButton {
 public:
  HeldButton() = default;
  // A copy would remember the same press and release it a second time.
  HeldButton(const HeldButton&) = delete;
  HeldButton& operator=(const HeldButton&) = delete;
  ~HeldButton() {
    if (down_) release_left_button_quietly();
  }
  void pressed() { down_ = true; }
  void released() { down_ = false; }

 private:
  bool down_ = false;
};

}  // namespace

bool long_press_control(const Env& env, uia::Control& ctrl, Hwnd hwnd, std::optional<double> seconds) {
  // The caller's time wins, even when it is 0; the setting fills in only when none is given.
  const double hold = seconds.value_or(env.settings.long_press_seconds);
  const std::string hold_text = num(hold);
  const IRect key = control_rect_key(ctrl);
  int x = 0, y = 0;
  try {
    const IRect r = ctrl.BoundingRectangle();
    x = floor_div(r.x1 + r.x2, 2);
    y = floor_div(r.y1 + r.y2, 2);
  } catch (const std::exception& e) {
    env.log.s(std::string("长按失败-无法读取区域: ") + e.what());
    return false;
  }
  const std::string at = ints_in_parens({x, y}, ",");
  env.log.s("开始左键长按 " + hold_text + "s, 坐标=" + at + ", rect=" + rect_tuple_text(key));
  focus_select_page(env, hwnd);
  pause(timing::kLongPressAfterFocus);

  auto& p = pf::current();
  try {
    ctrl.MoveCursorToInnerPos(0.5, 0.5, true);
    pause(timing::kLongPressAfterMove);
    env.log.s("光标已移到素材 ImageControl 中心");
  } catch (const std::exception& e) {
    // Not fatal: the press below is given x and y itself.
    env.log.s(std::string("MoveCursorToInnerPos 失败，使用矩形中心: ") + e.what());
    p.SetCursorPos(x, y);
    pause(timing::kLongPressAfterSetCursor);
  }

  // Declared ahead of the press so that it outlives the hold and the release, whichever of them
  // throws.
  HeldButton button;
  try {
    uia::automation().PressMouse(x, y, timing::kLongPressLayerWait);
    button.pressed();
    env.log.s("已按下左键 (PressMouse)");
  } catch (const std::exception& e) {
    env.log.s(std::string("PressMouse 失败，改用 mouse_event: ") + e.what());
    try {
      p.SetCursorPos(x, y);
      pause(timing::kLongPressFallbackDown);
      p.mouse_event(pf::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      button.pressed();
    } catch (const std::exception& e2) {
      env.log.s(std::string("mouse_event 按下失败: ") + e2.what());
      // No press was recorded, so the destructor sends nothing.
      return false;
    }
  }

  const pf::Deadline held(hold);
  while (!held.expired()) pause(timing::kLongPressPollStep);

  try {
    uia::automation().ReleaseMouse(timing::kLongPressLayerWait);
    button.released();
    env.log.s("已松开左键 (ReleaseMouse)");
  } catch (const std::exception& e) {
    env.log.s(std::string("ReleaseMouse 失败，改用 mouse_event: ") + e.what());
    try {
      p.mouse_event(pf::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      button.released();
    } catch (const std::exception& e2) {
      env.log.s(std::string("mouse_event 松开失败: ") + e2.what());
      // The button still counts as down here, so leaving makes the destructor try one more
      // release.
      return false;
    }
  }
  pause(timing::kLongPressSettle);
  env.log.s("长按完成 " + hold_text + "s");
  return true;
}

}  // namespace kx::goodsmemo
