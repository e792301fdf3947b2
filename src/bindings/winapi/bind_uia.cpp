// kestrix._winapi.uia: the C++ UI Automation interface, for tests of the
// bridge: controls reached from C++ wrap the Python layer's controls.
#include "bindings/common/pybind.hpp"
#include <pybind11/stl.h>

#include <optional>

#include "bindings/winapi/bind_uia.hpp"
#include "platform/uia.hpp"

namespace ku = kx::platform::uia;

namespace {

// The tuple holds two corners in the order x1, y1, x2, y2, not a width and height.
pyb::tuple rect(const kx::IRect& r) { return pyb::make_tuple(r.x1, r.y1, r.x2, r.y2); }

// Gathers the search conditions into one ku::Search. A None from Python arrives as nullopt and is
// stored that way, so it stays distinct from an empty string or a type of 0. The strings are taken
// by value and moved on, which spares a second copy.
ku::Search search_of(std::optional<int> type, std::optional<kx::py::Text> name, std::optional<kx::py::Text> regex,
                     std::optional<kx::py::Text> class_name, long depth, int index) {
  ku::Search s;
  s.control_type = type;
  s.name = std::move(name);
  s.regex_name = std::move(regex);
  s.class_name = std::move(class_name);
  s.search_depth = depth;
  s.found_index = index;
  return s;
}

}  // namespace

// Registers the Control class and the free functions in a submodule of m. Text, list and optional
// arguments and results rely on the pybind11/stl.h casters included above.
void bind_uia(pyb::module_& m) {
  auto sub = m.def_submodule("uia", "The C++ UI Automation interface, call for call.");
  // ControlPtr is the holder type, so it must remain the pointer type that the bound functions
  // return and take; otherwise pybind11 cannot share ownership of a control with C++. Find's index
  // defaults to 1 but GetProgenyControl's to 0, so an index can't be carried from one to the other
  // unchecked. WheelDown and WheelUp expose just the count and fix the same remaining options,
  // which must be edited in both places to stay alike.
  pyb::class_<ku::Control, ku::ControlPtr>(sub, "Control")
      .def_property_readonly("Name", &ku::Control::Name)
      .def_property_readonly("ClassName", &ku::Control::ClassName)
      .def_property_readonly("ControlType", &ku::Control::ControlType)
      .def_property_readonly("ControlTypeName", &ku::Control::ControlTypeName)
      .def_property_readonly("BoundingRectangle", [](ku::Control& c) { return rect(c.BoundingRectangle()); })
      .def_property_readonly("RuntimeId", &ku::Control::RuntimeId)
      .def_property_readonly("NativeWindowHandle", &ku::Control::NativeWindowHandle)
      .def("Exists", &ku::Control::Exists, pyb::arg("seconds") = 0.0)
      .def("FindAll", &ku::Control::FindAll)
      .def("GetChildren", &ku::Control::GetChildren)
      .def("GetParentControl", &ku::Control::GetParentControl)
      .def("Find",
           [](ku::Control& c, std::optional<int> type, std::optional<kx::py::Text> name,
              std::optional<kx::py::Text> regex, std::optional<kx::py::Text> class_name, long depth, int index) {
             // The optionals are this lambda's own copies, so moving them out leaves the caller's
             // arguments untouched.
             return c.Find(search_of(type, std::move(name), std::move(regex), std::move(class_name), depth, index));
           },
           pyb::arg("control_type") = pyb::none(), pyb::arg("name") = pyb::none(), pyb::arg("regex") = pyb::none(),
           pyb::arg("class_name") = pyb::none(), pyb::arg("depth") = ku::kAnyDepth, pyb::arg("index") = 1)
      .def("GetProgenyControl", &ku::Control::GetProgenyControl, pyb::arg("depth"), pyb::arg("index") = 0,
           pyb::arg("control_type") = pyb::none())
      .def("Click", [](ku::Control& c, double wait) { c.Click({0.5, 0.5, true, wait}); }, pyb::arg("wait") = 0.5)
      .def("DoubleClick", [](ku::Control& c) { c.DoubleClick(); })
      .def("HasInvoke", &ku::Control::HasInvoke)
      .def("Invoke", &ku::Control::Invoke)
      .def("SetFocus", &ku::Control::SetFocus)
      .def("SendKeys", &ku::Control::SendKeys, pyb::arg("keys"), pyb::arg("interval") = 0.01, pyb::arg("wait") = 0.5)
      .def("ShortcutPaste", &ku::Control::ShortcutPaste, pyb::arg("click") = true)
      .def("WheelDown", [](ku::Control& c, int times) { c.WheelDown({times, 0.88, 0.5, 0.05, 0.1, true}); })
      .def("WheelUp", [](ku::Control& c, int times) { c.WheelUp({times, 0.88, 0.5, 0.05, 0.1, true}); })
      .def("MoveCursorToInnerPos", [](ku::Control& c) {
        // The position is unpacked into a plain (x, y) tuple, which needs no bound point class.
        auto p = c.MoveCursorToInnerPos();
        return pyb::make_tuple(p.x, p.y);
      })
      .def("GetValue", &ku::Control::GetValue)
      .def("SetValue", &ku::Control::SetValue)
      .def("VerticallyScrollable", [](ku::Control& c) -> std::optional<bool> {
        // Three outcomes: None when the control gives no scroll pattern, otherwise True or False
        // for vertical scrolling. A caller that tests plain truth merges None with False.
        auto state = c.GetScrollPattern();
        return state ? std::optional<bool>(state->vertically_scrollable) : std::nullopt;
      })
      .def("Scroll", &ku::Control::Scroll, pyb::arg("horizontal"), pyb::arg("vertical"), pyb::arg("wait") = 0.5);
  // automation() is asked at each call and not captured at binding, so the functions here follow
  // whichever interface is installed at that moment.
  sub.def("ControlFromHandle", [](kx::platform::Hwnd h) { return ku::automation().ControlFromHandle(h); });
  // Pressing and releasing are separate calls, so a test can act between them; a press needs its
  // own ReleaseMouse afterwards.
  sub.def("PressMouse", [](int x, int y, double wait) { ku::automation().PressMouse(x, y, wait); },
          pyb::arg("x"), pyb::arg("y"), pyb::arg("wait") = 0.08);
  sub.def("ReleaseMouse", [](double wait) { ku::automation().ReleaseMouse(wait); }, pyb::arg("wait") = 0.08);
  // Both controls come in as ControlPtr, so the callee gets the shared holders rather than bare
  // references.
  sub.def("RollIntoView", [](const ku::ControlPtr& a, const ku::ControlPtr& b, bool equal, int bias) {
    return ku::automation().RollIntoView(a, b, equal, bias);
  }, pyb::arg("container"), pyb::arg("item"), pyb::arg("equal") = false, pyb::arg("bias") = 0);
}
