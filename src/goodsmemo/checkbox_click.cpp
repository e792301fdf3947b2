// Ticking a photo: one synthesised left click in the tick column beside
// its thumbnail, level with the thumbnail's top band.
#include <cmath>
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;

// Rounds down rather than toward zero, which matters on a desktop with a screen left of or above
// the primary one: -5 gives -3, where plain division gives -2.
int floor_half(int v) { return floor_div(v, 2); }


}  // namespace

// Measured from the thumbnail's top left corner, so the point does not shift with the thumbnail's
// size. nullopt means the rectangle could not be read.
std::optional<IPoint> photo_checkbox_click_pos(const ControlPtr& ctrl) {
  try {
    const IRect r = ctrl->BoundingRectangle();
    return IPoint{r.x1 - t::kTickColumnOffset, r.y1 + kCheckmarkYOffset};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<IPoint> photo_image_center_click_pos(const ControlPtr& ctrl) {
  try {
    const IRect r = ctrl->BoundingRectangle();
    return IPoint{floor_half(r.x1 + r.x2), floor_half(r.y1 + r.y2)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// For an orphan the point is centred across the control itself instead of lying beside it; the
// height rule is the same. True says only that the click was sent, as nothing here reads the tick
// back.
bool click_checkbox_fast(const Env& env, const ControlPtr& ctrl, bool is_orphan) {
  std::optional<IPoint> point;
  if (is_orphan) {
    try {
      const IRect r = ctrl->BoundingRectangle();
      point = IPoint{floor_half(r.x1 + r.x2), r.y1 + kCheckmarkYOffset};
    } catch (const std::exception&) {
      return false;
    }
  } else {
    point = photo_checkbox_click_pos(ctrl);
    if (!point) return false;
  }
  try {
    platform::Platform& desk = platform::current();
    desk.SetCursorPos(point->x, point->y);
    platform::pause(t::kClickAfterMove);
    // Without a move flag the event acts where the cursor already is, so the cursor has to be
    // placed first.
    desk.mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    platform::pause(t::kClickHold);
    desk.mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    platform::pause(t::kClickAfterRelease);
    sprint(env, "[Select] 点击勾选 pos=(" + std::to_string(point->x) + "," + std::to_string(point->y) +
           ") orphan=" + (is_orphan ? "True" : "False"));
    return true;
  } catch (const std::exception& e) {
    sprint(env, std::string("[Select] 点击勾选失败: ") + e.what());
    return false;
  }
}

}  // namespace kx::goodsmemo
