// Ticking a photo: one synthesised left click in the tick column beside
// its thumbnail, level with the thumbnail's top band.
#include <cmath>
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = flow_timings;

// Halving that rounds toward negative infinity, as Python's //.
int floor_half(int v) { return static_cast<int>(std::floor(v / 2.0)); }

int checkmark_y_offset() { return 14; }  // SELECT_CHECKMARK_Y_OFFSET

}  // namespace

std::optional<IPoint> photo_checkbox_click_pos(const ControlPtr& ctrl) {
  try {
    const IRect r = ctrl->BoundingRectangle();
    return IPoint{r.x1 - t::kTickColumnOffset, r.y1 + checkmark_y_offset()};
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

bool click_checkbox_fast(const ControlPtr& ctrl, bool is_orphan) {
  std::optional<IPoint> point;
  if (is_orphan) {
    try {
      const IRect r = ctrl->BoundingRectangle();
      point = IPoint{floor_half(r.x1 + r.x2), r.y1 + checkmark_y_offset()};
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
    desk.mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    platform::pause(t::kClickHold);
    desk.mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    platform::pause(t::kClickAfterRelease);
    sprint("[Select] 点击勾选 pos=(" + std::to_string(point->x) + "," + std::to_string(point->y) +
           ") orphan=" + (is_orphan ? "True" : "False"));
    return true;
  } catch (const std::exception& e) {
    sprint(std::string("[Select] 点击勾选失败: ") + e.what());
    return false;
  }
}

}  // namespace kx::goodsmemo
