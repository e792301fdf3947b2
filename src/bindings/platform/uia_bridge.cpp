/*
 * Drives UI Automation elements through Python control objects held by C++. PyControl owns one
 * Python control and turns calls into attribute reads or method calls on it under the GIL; results
 * come back as C++ values or wrapped in new PyControl objects. UiaBridge covers the operations
 * that belong to no single control, and unwraps control arguments before passing them on. The free
 * functions at the end carry controls across the language border, where None becomes a null
 * pointer, a MissingControl or an error, depending on the function.
 */
#include "bindings/platform/uia_bridge.hpp"
#include "bindings/common/gil.hpp"

#include "bindings/common/pybind.hpp"
#include <pybind11/stl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "bindings/common/casters.hpp"
#include "bindings/platform/python_call.hpp"
#include "platform/missing_control.hpp"
#include "platform/uia.hpp"

namespace kx::bind {

using namespace kx::platform;
using namespace kx::platform::uia;
using detail::cast;
using detail::call_method;
using detail::read;

namespace {

constexpr const char* kUiaModule = "kestrix.uia";

pyb::module_ uia_module() {
  try {
    // Imported at each use; after the first time Python finds the module in sys.modules. A failed
    // import leaves as a platform error, like other Python errors here.
    return pyb::module_::import(kUiaModule);
  } catch (pyb::error_already_set& error) {
    detail::rethrow_as_platform_error(error);
  }
}

// The keys must be spelled as the Python parameters are: a keyword the method does not take raises
// TypeError there, which arrives in C++ as a PlatformError. The caller holds the GIL, since this
// builds Python objects.
pyb::dict pointer_kwargs(const Pointer& at) {
  pyb::dict kw;
  kw["ratioX"] = at.ratio_x;
  kw["ratioY"] = at.ratio_y;
  kw["simulateMove"] = at.simulate_move;
  kw["waitTime"] = at.wait;
  return kw;
}

pyb::dict wheel_kwargs(const Wheel& wheel) {
  pyb::dict kw;
  kw["wheelTimes"] = wheel.times;
  kw["ratioX"] = wheel.ratio_x;
  kw["ratioY"] = wheel.ratio_y;
  kw["interval"] = wheel.interval;
  kw["waitTime"] = wheel.wait;
  kw["api"] = wheel.api;
  return kw;
}

// One side of a BoundingRectangle as a whole pixel: a fraction is truncated
// toward zero, as int() does; a side that is no finite number within 32 bits
// is unreadable.
int rect_side(const pyb::object& rect, const char* side) {
  int out = 0;
  if (kx::bind::read_coordinate(read(rect, side), true, out) != kx::bind::CoordinateRead::whole)
    throw PlatformError(std::string("BoundingRectangle answered an unusable ") + side);
  return out;
}

// Keeps no copy of any property: each getter asks the Python object again, so two reads may
// differ.
class PyControl final : public Control {
 public:
  explicit PyControl(pyb::object control) : control_(std::move(control)) {}

  // The Python object is released under the GIL; after the interpreter
  // has gone it is left alone.
  ~PyControl() override {
    if (Py_IsInitialized()) {
      kx::bind::GilAcquire gil;
      // Drops the reference while the guard is alive. Left to the member's own destructor, the
      // release would come after this block, when the GIL may no longer be held.
      control_ = pyb::object();
    } else {
      // Gives up the pointer without touching the reference count, so the member's destructor
      // finds nothing to release.
      control_.release();
    }
  }

  const pyb::object& object() const { return control_; }

  // None becomes a null pointer, so lookups that find nothing answer null. Wrapping the same
  // Python object twice gives two distinct PyControl objects; comparing the pointers does not tell
  // whether two controls are the same element.
  static ControlPtr wrap(pyb::object control) {
    if (control.is_none()) return nullptr;
    return std::make_shared<PyControl>(std::move(control));
  }

  std::optional<Text> Name() override {
    kx::bind::GilAcquire gil;
    // A name of None is allowed and gives nullopt, apart from an empty name.
    return cast<std::optional<Text>>(read(control_, "Name"), "Name");
  }
  Text ClassName() override { return text_of("ClassName"); }
  Text AutomationId() override { return text_of("AutomationId"); }
  int ControlType() override {
    kx::bind::GilAcquire gil;
    return cast<int>(read(control_, "ControlType"), "ControlType");
  }
  Text ControlTypeName() override { return text_of("ControlTypeName"); }
  IRect BoundingRectangle() override {
    kx::bind::GilAcquire gil;
    // Read once, so that the four sides come from the same rectangle object and not from four
    // separate queries.
    pyb::object r = read(control_, "BoundingRectangle");
    return {rect_side(r, "left"), rect_side(r, "top"), rect_side(r, "right"), rect_side(r, "bottom")};
  }
  std::vector<std::int64_t> RuntimeId() override {
    kx::bind::GilAcquire gil;
    return cast<std::vector<std::int64_t>>(call_method(control_, "GetRuntimeId"), "GetRuntimeId");
  }
  Hwnd NativeWindowHandle() override {
    kx::bind::GilAcquire gil;
    return cast<Hwnd>(read(control_, "NativeWindowHandle"), "NativeWindowHandle");
  }

  bool Exists(double seconds) override {
    kx::bind::GilAcquire gil;
    return cast<bool>(call_method(control_, "Exists", seconds), "Exists");
  }

  std::vector<ControlPtr> FindAll() override { return list_of("FindAll"); }
  std::vector<ControlPtr> GetChildren() override { return list_of("GetChildren"); }
  ControlPtr GetParentControl() override {
    kx::bind::GilAcquire gil;
    return wrap(call_method(control_, "GetParentControl"));
  }
  ControlPtr Find(const Search& s) override {
    kx::bind::GilAcquire gil;
    pyb::dict kw;
    // Criteria that are not set are left out, not passed as None, so the Python method's own
    // defaults apply to them. With just a name set, the call is Control(Name=..., searchDepth=...,
    // foundIndex=...). A name that is set but empty is still passed.
    if (s.control_type) kw["ControlType"] = *s.control_type;
    if (s.name) kw["Name"] = *s.name;
    if (s.sub_name) kw["SubName"] = *s.sub_name;
    if (s.regex_name) kw["RegexName"] = *s.regex_name;
    if (s.class_name) kw["ClassName"] = *s.class_name;
    if (s.automation_id) kw["AutomationId"] = *s.automation_id;
    kw["searchDepth"] = s.search_depth;
    kw["foundIndex"] = s.found_index;
    return wrap(call_method(control_, "Control", **kw));
  }
  using Control::Find;
  ControlPtr GetProgenyControl(int depth, int index, std::optional<int> control_type) override {
    kx::bind::GilAcquire gil;
    // The type is passed by position, so an unset one must be given as None. The explicit
    // pyb::object gives both branches a common type.
    pyb::object type = control_type ? pyb::object(pyb::int_(*control_type)) : pyb::none();
    return wrap(call_method(control_, "GetProgenyControl", depth, index, type));
  }

  void Click(const Pointer& at) override { pointer_action("Click", at); }
  void DoubleClick(const Pointer& at) override { pointer_action("DoubleClick", at); }
  void RightClick(const Pointer& at) override { pointer_action("RightClick", at); }
  bool HasInvoke() override {
    kx::bind::GilAcquire gil;
    // Asks for the pattern without invoking it; a Python error here is thrown, not reported as
    // false.
    return !call_method(control_, "GetInvokePattern").is_none();
  }
  void Invoke() override {
    kx::bind::GilAcquire gil;
    call_method(control_, "Invoke");
  }
  void SetFocus() override {
    kx::bind::GilAcquire gil;
    call_method(control_, "SetFocus");
  }
  void SendKeys(const Text& keys, double interval, double wait) override {
    kx::bind::GilAcquire gil;
    call_method(control_, "SendKeys", keys, pyb::arg("interval") = interval, pyb::arg("waitTime") = wait);
  }
  void ShortcutPaste(bool click) override {
    kx::bind::GilAcquire gil;
    call_method(control_, "ShortcutPaste", pyb::arg("click") = click);
  }
  void WheelDown(const Wheel& wheel) override { wheel_as("WheelDown", wheel); }
  void WheelUp(const Wheel& wheel) override { wheel_as("WheelUp", wheel); }
  IPoint MoveCursorToInnerPos(double ratio_x, double ratio_y, bool simulate_move) override {
    kx::bind::GilAcquire gil;
    // Anything but a pair that converts to ints, such as None, ends in a PlatformError naming the
    // method.
    auto [x, y] = cast<std::tuple<int, int>>(
        call_method(control_, "MoveCursorToInnerPos", pyb::arg("ratioX") = ratio_x, pyb::arg("ratioY") = ratio_y,
               pyb::arg("simulateMove") = simulate_move),
        "MoveCursorToInnerPos");
    return {x, y};
  }

  std::optional<Text> GetValue() override {
    kx::bind::GilAcquire gil;
    pyb::object pattern = call_method(control_, "GetValuePattern");
    // No value pattern gives nullopt, which callers can tell from a control whose value is empty.
    if (pattern.is_none()) return std::nullopt;
    return cast<Text>(read(pattern, "Value"), "Value");
  }
  void SetValue(const Text& value) override {
    kx::bind::GilAcquire gil;
    pyb::object pattern = call_method(control_, "GetValuePattern");
    // There is no return value to report this with, so a control that cannot take a value throws
    // instead of ignoring the call.
    if (pattern.is_none()) throw PlatformError("SetValue: the control has no value pattern");
    call_method(pattern, "SetValue", value);
  }
  std::optional<ScrollState> GetScrollPattern() override {
    kx::bind::GilAcquire gil;
    pyb::object pattern = call_method(control_, "GetScrollPattern");
    if (pattern.is_none()) return std::nullopt;
    // The state is a copy of three properties at this moment; it does not follow later scrolling.
    ScrollState state;
    state.vertically_scrollable = cast<bool>(read(pattern, "VerticallyScrollable"), "VerticallyScrollable");
    state.horizontally_scrollable = cast<bool>(read(pattern, "HorizontallyScrollable"), "HorizontallyScrollable");
    state.vertical_percent = cast<double>(read(pattern, "VerticalScrollPercent"), "VerticalScrollPercent");
    return state;
  }
  bool Scroll(int horizontal, int vertical, double wait) override {
    kx::bind::GilAcquire gil;
    // The pattern is fetched anew for each scroll, so callers need not call GetScrollPattern
    // first. A control without one throws here, where GetScrollPattern answers nullopt.
    pyb::object pattern = call_method(control_, "GetScrollPattern");
    if (pattern.is_none()) throw PlatformError("Scroll: the control has no scroll pattern");
    return cast<bool>(call_method(pattern, "Scroll", horizontal, vertical, wait), "Scroll");
  }

 private:
  Text text_of(const char* name) {
    kx::bind::GilAcquire gil;
    return cast<Text>(read(control_, name), name);
  }

  std::vector<ControlPtr> list_of(const char* name) {
    kx::bind::GilAcquire gil;
    std::vector<ControlPtr> out;
    // Iteration lends each item, so reinterpret_borrow takes a reference of its own that outlives
    // the Python list. An item of None becomes a null entry, which keeps positions and length as
    // Python gave them.
    for (pyb::handle item : call_method(control_, name)) out.push_back(wrap(pyb::reinterpret_borrow<pyb::object>(item)));
    return out;
  }

  void pointer_action(const char* name, const Pointer& at) {
    kx::bind::GilAcquire gil;
    call_method(control_, name, **pointer_kwargs(at));
  }

  void wheel_as(const char* name, const Wheel& wheel) {
    kx::bind::GilAcquire gil;
    call_method(control_, name, **wheel_kwargs(wheel));
  }

  pyb::object control_;
};

const pyb::object& python_control(const ControlPtr& control, const char* what) {
  // Tested before the PyControl cast, which a MissingControl would also fail: a vanished element
  // must raise NoControlError, not the complaint about a foreign control.
  if (dynamic_cast<MissingControl*>(control.get()) != nullptr) throw NoControlError();
  auto* py = dynamic_cast<PyControl*>(control.get());
  // A null pointer ends here too, because dynamic_cast passes null through. The returned reference
  // is valid as long as the control lives.
  if (py == nullptr) throw std::invalid_argument(std::string(what) + " must be a control of this backend");
  return py->object();
}

class UiaBridge final : public Automation {
 public:
  ControlPtr ControlFromHandle(Hwnd hwnd) override {
    kx::bind::GilAcquire gil;
    return PyControl::wrap(call_method(uia_module(), "ControlFromHandle", hwnd));
  }
  void PressMouse(int x, int y, double wait) override {
    kx::bind::GilAcquire gil;
    call_method(uia_module(), "PressMouse", x, y, pyb::arg("waitTime") = wait);
  }
  void ReleaseMouse(double wait) override {
    kx::bind::GilAcquire gil;
    call_method(uia_module(), "ReleaseMouse", pyb::arg("waitTime") = wait);
  }
  bool RollIntoView(const ControlPtr& container, const ControlPtr& item, bool equal, int bias) override {
    kx::bind::GilAcquire gil;
    // Both controls are unwrapped before Python is called, so a missing or foreign one throws with
    // nothing scrolled. Python receives the very objects it handed over earlier.
    return cast<bool>(call_method(uia_module(), "RollIntoView", python_control(container, "container"),
                             python_control(item, "item"), pyb::arg("equal") = equal, pyb::arg("bias") = bias),
                      "RollIntoView");
  }
};

}  // namespace

void install_uia_bridge() { install_automation(std::make_shared<UiaBridge>()); }

ControlPtr control_from_python(pyb::object control) {
  if (control.is_none()) return std::make_shared<MissingControl>();
  return PyControl::wrap(std::move(control));
}

// wrap() already maps None to null. The object's type is not checked here; one without the
// expected attributes fails at first use with a PlatformError.
ControlPtr optional_control_from_python(pyb::object control) { return PyControl::wrap(std::move(control)); }

ControlPtr required_control_from_python(pyb::object control, const char* parameter) {
  // Refused on entry, so the error names the parameter instead of surfacing later from some call
  // on the control.
  if (control.is_none()) throw pyb::type_error(std::string(parameter) + " must be a control, not None");
  return PyControl::wrap(std::move(control));
}

pyb::object control_to_python(const ControlPtr& control) {
  // Both forms of "no control" return as None, so a None taken in by control_from_python comes out
  // as None again.
  if (!control || dynamic_cast<MissingControl*>(control.get()) != nullptr) return pyb::none();
  return python_control(control, "control");
}

}  // namespace kx::bind
