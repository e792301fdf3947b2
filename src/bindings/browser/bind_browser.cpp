// ZoBrowser: binding the built-in browser window, opening a URL, forwarding
// the page through the contact picker, both in one call, and closing.
#include "bindings/browser/natives.hpp"
#include "bindings/common/checked_call.hpp"

#include "bindings/platform/uia_bridge.hpp"
#include "bindings/uiwindows/python_host.hpp"
#include "uiwindows/browser.hpp"
#include "uiwindows/texts.hpp"

namespace kx::uiwindows::bind {

namespace {

using kx::bind::control_from_python;
using kx::bind::control_to_python;

ControlPtr window_of(pyb::handle self) { return control_from_python(self.attr("control")); }

void attach_browser(pyb::object self) {
  pyb::object find_window = pyb::module_::import("kestrix.utils").attr("FindWindow");
  pyb::object hwnd = find_window(pyb::arg("classname") = self.attr("_cls_name"),
                                 pyb::arg("name") = Text(texts::kBrowserTitle));
  if (truthy(hwnd)) {
    self.attr("control") = control_to_python(uia::automation().ControlFromHandle(hwnd.cast<platform::Hwnd>()));
  }
  // Without a window `control` was never set: reading it fails here with
  // the attribute error that tells the caller so.
  BrowserControls controls = browser_controls(window_of(self));
  self.attr("more_button") = control_to_python(controls.more);
  self.attr("close_button") = control_to_python(controls.close);
}

bool search(pyb::object self, const Text& url) {
  PythonHost host(self);
  return open_url(window_of(self), url, host);
}

pyb::object forward(pyb::object self, pyb::object friend_, pyb::object message) {
  click_forward_item(window_of(self), control_from_python(self.attr("more_button")));
  pyb::object picker = pyb::module_::import("kestrix.ui.component").attr("SelectContactWnd")();
  return picker.attr("send")(friend_, pyb::arg("message") = message);
}

// Search, then forward without a message; an ordinary error of either
// becomes the failure result with its text. The window is closed in every
// case.
pyb::object send_card(pyb::object self, pyb::object url, pyb::object friend_) {
  pyb::object result = pyb::none();
  try {
    if (truthy(self.attr("search")(url))) result = self.attr("forward")(friend_);
  } catch (pyb::error_already_set& error) {
    self.attr("close")();
    if (!error.matches(PyExc_Exception)) throw;
    return response_failure_msg(pyb::str(error.value()).cast<Text>());
  }
  self.attr("close")();
  return result;
}

void close(pyb::object self) {
  try {
    control_from_python(self.attr("close_button"))->Click();
  } catch (...) {
    // Closing never fails: the window may be gone already.
  }
}

}  // namespace

void bind_browser(pyb::module_& native) {
  kx::bind::def_checked(native, "bind_browser", &attach_browser);
  kx::bind::def_checked(native, "search", &search);
  kx::bind::def_checked(native, "forward", &forward);
  kx::bind::def_checked(native, "send_card", &send_card);
  kx::bind::def_checked(native, "close", &close);
}

}  // namespace kx::uiwindows::bind
