// Scrolling the note page down until its signature stops changing.
#include <cmath>
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/note_flow.hpp"
#include "goodsmemo/page_signature.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;

// A click at the window's right edge, then wheel notches downward.
void scroll_by_mouse(const Env& env, Hwnd hwnd) {
  platform::Platform& desk = platform::current();
  try {
    const IRect r = desk.GetWindowRect(hwnd);
    // The inset keeps the pointer just inside the right edge, at half height. With y1 = 100 and y2
    // = 801 the middle 450.5 becomes 450.
    desk.SetCursorPos(r.x2 - t::kNoteScrollInset, static_cast<int>(std::floor((r.y1 + r.y2) / 2.0)));
    platform::pause(t::kNoteScrollClickPause);
    // Without a move flag the zero offsets do nothing, so press and release land where
    // SetCursorPos left the pointer.
    desk.mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    desk.mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    platform::pause(t::kNoteScrollClickPause);
    for (int i = 0; i < t::kNoteScrollNotches; ++i) {
      // A negative delta turns the wheel towards the user, which scrolls down.
      desk.mouse_event(platform::MOUSEEVENTF_WHEEL, 0, 0, -t::kWheelDelta, 0);
      platform::pause(t::kNoteScrollNotchPause);
    }
  } catch (const std::exception& e) {
    dprint(env, std::string("[GoodsMemoV2] 向下滚动失败: ") + e.what());
  }
}

// The key goes to whichever window has the keyboard focus, not to a given handle. It therefore
// relies on the window having been brought forward and clicked first.
void press_page_down() {
  try {
    platform::Platform& desk = platform::current();
    desk.keybd_event(platform::VK_NEXT, 0, 0, 0);
    platform::pause(t::kNoteScrollKeyHold);
    desk.keybd_event(platform::VK_NEXT, 0, platform::KEYEVENTF_KEYUP, 0);
  } catch (const std::exception&) {
  }
}

}  // namespace

// Ends after kNoteScrollUnchanged equal readings in a row or after `max_rounds`, whichever comes
// first. The final wait runs in both cases.
void scroll_to_bottom(const Env& env, Hwnd hwnd, int max_rounds) {
  try {
    platform::current().SetForegroundWindow(hwnd);
    platform::pause(t::kNoteScrollFocusPause);
  } catch (const std::exception&) {
  }
  dprint(env, "[GoodsMemoV2] 开始快速滚动到底部");
  py::Text previous;
  int unchanged = 0;
  for (int i = 0; i < max_rounds; ++i) {
    const py::Text signature = collect_state_signature(hwnd);
    // `previous` starts empty, so without the test on `i` an empty first signature would count as
    // unchanged.
    if (signature == previous && i > 0) {
      ++unchanged;
      dprint(env, "[GoodsMemoV2] 页面状态无变化 (" + std::to_string(unchanged) + "/" +
             std::to_string(t::kNoteScrollUnchanged) + ")");
      if (unchanged >= t::kNoteScrollUnchanged) {
        dprint(env, "[GoodsMemoV2] 已滚动到底部（页面状态连续无变化）");
        break;
      }
    } else {
      unchanged = 0;
    }
    // The signature is read before the scroll, so each comparison shows what the round before
    // achieved. If two unchanged readings were required, the signatures A, B, B, B would stop the
    // loop at the fourth reading.
    previous = signature;
    scroll_by_mouse(env, hwnd);
    press_page_down();
    platform::pause(t::kNoteScrollRoundPause);
  }
  dprint(env, "[GoodsMemoV2] 滚动完成，等待最终内容加载");
  platform::pause(t::kNoteScrollFinalWait);
}

}  // namespace kx::goodsmemo
