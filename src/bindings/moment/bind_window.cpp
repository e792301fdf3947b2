// MomentsWnd: binding the Moments window, the refresh button, the listing
// and the next-page scroll.
#include "bindings/common/pybind.hpp"
#include "bindings/common/checked_call.hpp"

#include <stdexcept>

#include "bindings/moment/natives.hpp"
#include "bindings/uiwindows/python_host.hpp"
#include "uiwindows/moments_window.hpp"

namespace kx::uiwindows::bind {

namespace {

using kx::bind::control_to_python;

// Sets control, parent, root and the three part controls on self before calling GetMoments,
// because get_moments reads SnsBox, and control when it scrolls, back from the object. A timeout
// returns early without setting any of them.
void bind_moments_window(pyb::object self, pyb::object parent, pyb::object timeout) {
  pyb::object find_window = pyb::module_::import("kestrix.utils").attr("FindWindow");
  pyb::object hwnd = find_window(pyb::arg("classname") = self.attr("_ui_cls_name"), pyb::arg("timeout") = timeout);
  if (!truthy(hwnd)) return;  // no window in time: the object stays unbound
  ControlPtr window = uia::automation().ControlFromHandle(hwnd.cast<platform::Hwnd>());
  if (!window) throw std::runtime_error("the Moments window closed while it was being bound");
  self.attr("control") = control_to_python(window);
  self.attr("parent") = parent;
  self.attr("root") = parent.attr("root");
  PythonHost host(self);
  MomentsControls controls = moments_controls(window, host);
  self.attr("ToolsBox") = control_to_python(controls.tools);
  self.attr("SnsBox") = control_to_python(controls.feed);
  self.attr("t_refresh") = control_to_python(controls.refresh);
  self.attr("GetMoments")();
}

void refresh(pyb::object self) { control_attr(self, "t_refresh")->Click(); }

// Takes the runtime id of the last post from `_ids`, which get_moments rewrites on each completed
// listing.
RuntimeId last_listed(pyb::object self) {
  pyb::sequence ids = self.attr("_ids");
  // Checked before the subtraction below: size() is unsigned, so 0 - 1 would wrap to a huge index.
  if (ids.size() == 0) throw std::out_of_range("no post was listed before: the previous listing is empty");
  return ids[ids.size() - 1].cast<RuntimeId>();
}

pyb::list get_moments(pyb::object self, pyb::object post_class, pyb::object next_page, int speed1, int speed2) {
  PythonHost host(self);
  ControlPtr feed = control_attr(self, "SnsBox");
  // Scrolling comes before the listing because it needs the last id of the previous page, which
  // the new `_ids` replaces.
  if (truthy(next_page)) {
    scroll_past(control_attr(self, "control"), feed, last_listed(self), {speed1, speed2}, host);
  }
  pyb::list posts;
  pyb::list ids;
  for (const ControlPtr& item : post_items(feed, host)) {
    pyb::object control = control_to_python(item);
    posts.append(post_class(control, self));
    ids.append(control.attr("runtimeid"));
  }
  // Stored only after the loop, so an exception while building a post leaves the previous ids in
  // place. posts and ids match index by index.
  self.attr("_ids") = ids;
  return posts;
}

}  // namespace

void bind_window(pyb::module_& native) {
  kx::bind::def_checked(native, "bind_window", &bind_moments_window);
  kx::bind::def_checked(native, "refresh", &refresh);
  kx::bind::def_checked(native, "get_moments", &get_moments);
}

}  // namespace kx::uiwindows::bind
