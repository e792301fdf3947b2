// The control that stands for a control argument of None.
#pragma once

#include "platform/uia.hpp"

namespace kx::platform::uia {

// The control of an argument of None: every call raises NoControlError, as
// a vanished element raises its error.
class MissingControl final : public Control {
 public:
  // None of the value-returning bodies needs a return statement, because missing() is marked
  // [[noreturn]].
  std::optional<Text> Name() override { missing(); }
  Text ClassName() override { missing(); }
  Text AutomationId() override { missing(); }
  int ControlType() override { missing(); }
  Text ControlTypeName() override { missing(); }
  IRect BoundingRectangle() override { missing(); }
  std::vector<std::int64_t> RuntimeId() override { missing(); }
  Hwnd NativeWindowHandle() override { missing(); }
  // Throws instead of answering false, so a caller probing for existence must handle
  // NoControlError as well.
  bool Exists(double) override { missing(); }
  std::vector<ControlPtr> FindAll() override { missing(); }
  std::vector<ControlPtr> GetChildren() override { missing(); }
  ControlPtr GetParentControl() override { missing(); }
  // Overriding one Find hides the base class's other overloads; the using-declaration that follows
  // brings them back into view.
  ControlPtr Find(const Search&) override { missing(); }
  using Control::Find;
  ControlPtr GetProgenyControl(int, int, std::optional<int>) override { missing(); }
  void Click(const Pointer&) override { missing(); }
  void DoubleClick(const Pointer&) override { missing(); }
  void RightClick(const Pointer&) override { missing(); }
  // Capability checks throw too; a false here would read as a real control that lacks the pattern.
  bool HasInvoke() override { missing(); }
  void Invoke() override { missing(); }
  void SetFocus() override { missing(); }
  void SendKeys(const Text&, double, double) override { missing(); }
  void ShortcutPaste(bool) override { missing(); }
  void WheelDown(const Wheel&) override { missing(); }
  void WheelUp(const Wheel&) override { missing(); }
  IPoint MoveCursorToInnerPos(double, double, bool) override { missing(); }
  // An empty optional is not used to signal the absent control, and the same holds for Name and
  // GetScrollPattern.
  std::optional<Text> GetValue() override { missing(); }
  void SetValue(const Text&) override { missing(); }
  std::optional<ScrollState> GetScrollPattern() override { missing(); }
  bool Scroll(int, int, double) override { missing(); }

 private:
  // Single exit of the whole class. It is static because the error depends on no object state, and
  // dropping [[noreturn]] would leave the non-void overrides flowing off their end.
  [[noreturn]] static void missing() { throw NoControlError(); }
};

}  // namespace kx::platform::uia
