// UI Automation for the C++ modules: the surface of the package's layer
// `kestrix.uia` (controls of a window's element tree, searches by control
// type, clicks, keys, wheel, value and scroll patterns), reached like the
// rest of the platform through an installed backend.
//
// A control is shared (`ControlPtr`). It is bound to one element, or it is a
// search (made by `Search`) that is looked up when first used. Every
// operation may throw `PlatformError` (an element that is gone, a search that
// finds nothing in time, a failed action); callers guard as their logic says.
// Without a backend every call throws `NoDesktopError`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.hpp"

namespace kx::platform::uia {

// The UI Automation control type ids.
enum ControlTypeId : int {
  ButtonControl = 50000,
  CalendarControl = 50001,
  CheckBoxControl = 50002,
  ComboBoxControl = 50003,
  EditControl = 50004,
  HyperlinkControl = 50005,
  ImageControl = 50006,
  ListItemControl = 50007,
  ListControl = 50008,
  MenuControl = 50009,
  MenuBarControl = 50010,
  MenuItemControl = 50011,
  ProgressBarControl = 50012,
  RadioButtonControl = 50013,
  ScrollBarControl = 50014,
  SliderControl = 50015,
  SpinnerControl = 50016,
  StatusBarControl = 50017,
  TabControl = 50018,
  TabItemControl = 50019,
  TextControl = 50020,
  ToolBarControl = 50021,
  ToolTipControl = 50022,
  TreeControl = 50023,
  TreeItemControl = 50024,
  CustomControl = 50025,
  GroupControl = 50026,
  ThumbControl = 50027,
  DataGridControl = 50028,
  DataItemControl = 50029,
  DocumentControl = 50030,
  SplitButtonControl = 50031,
  WindowControl = 50032,
  PaneControl = 50033,
  HeaderControl = 50034,
  HeaderItemControl = 50035,
  TableControl = 50036,
  TitleBarControl = 50037,
  SeparatorControl = 50038,
};

// ScrollPattern amounts.
enum ScrollAmount : int {
  LargeDecrement = 0,
  SmallDecrement = 1,
  NoAmount = 2,
  LargeIncrement = 3,
  SmallIncrement = 4,
};

inline constexpr double kOperationWait = 0.5;  // the layer's default waitTime
inline constexpr long kAnyDepth = 0xFFFFFFFF;

// A search for a descendant: its type and the keys Name, SubName,
// RegexName (matched at the start of the name), ClassName, AutomationId,
// searchDepth (1 = children) and foundIndex (1 = first match).
struct Search {
  std::optional<int> control_type;
  std::optional<Text> name;
  std::optional<Text> sub_name;
  std::optional<Text> regex_name;
  std::optional<Text> class_name;
  std::optional<Text> automation_id;
  long search_depth = kAnyDepth;
  int found_index = 1;
};

// Where and how a pointer action lands: at (ratio_x, ratio_y) of the
// control's rectangle, after a simulated glide when `simulate_move`.
struct Pointer {
  double ratio_x = 0.5;
  double ratio_y = 0.5;
  bool simulate_move = true;
  double wait = kOperationWait;
};

struct Wheel {
  int times = 1;
  double ratio_x = 0.5;
  double ratio_y = 0.5;
  double interval = 0.05;
  double wait = kOperationWait;
  bool api = false;
};

struct ScrollState {
  bool vertically_scrollable = false;
  bool horizontally_scrollable = false;
  double vertical_percent = -1.0;
};

class Control;
using ControlPtr = std::shared_ptr<Control>;

// Raised by every call on a missing control: one a caller handed in as None
// where a control was needed.  It reads as a vanished element does, so the
// steps that answer a vanished element with their failure value answer this
// one alike.
class NoControlError : public PlatformError {
 public:
  static constexpr const char* kMessage = "a control is needed, not None";
  NoControlError() : PlatformError(kMessage) {}
};

class Control {
 public:
  virtual ~Control() = default;

  // Properties (a vanished element throws).
  virtual std::optional<Text> Name() = 0;  // nullopt: the element has no name
  virtual Text ClassName() = 0;
  virtual Text AutomationId() = 0;
  virtual int ControlType() = 0;
  virtual Text ControlTypeName() = 0;
  virtual IRect BoundingRectangle() = 0;
  virtual std::vector<std::int64_t> RuntimeId() = 0;
  virtual Hwnd NativeWindowHandle() = 0;

  // Presence: now (0) or within that many seconds of the platform clock.
  virtual bool Exists(double max_search_seconds = 0) = 0;

  // Navigation. Null results mean "none".
  virtual std::vector<ControlPtr> FindAll() = 0;      // all descendants, tree order
  virtual std::vector<ControlPtr> GetChildren() = 0;
  virtual ControlPtr GetParentControl() = 0;
  virtual ControlPtr Find(const Search& search) = 0;  // a search, looked up when used
  virtual ControlPtr GetProgenyControl(int depth, int index = 0, std::optional<int> control_type = {}) = 0;

  // Actions.
  virtual void Click(const Pointer& at = {}) = 0;
  virtual void DoubleClick(const Pointer& at = {}) = 0;
  virtual void RightClick(const Pointer& at = {}) = 0;
  virtual bool HasInvoke() = 0;
  virtual void Invoke() = 0;
  virtual void SetFocus() = 0;
  virtual void SendKeys(const Text& keys, double interval = 0.01, double wait = kOperationWait) = 0;
  virtual void ShortcutPaste(bool click = true) = 0;
  virtual void WheelDown(const Wheel& wheel = {}) = 0;
  virtual void WheelUp(const Wheel& wheel = {}) = 0;
  virtual IPoint MoveCursorToInnerPos(double ratio_x = 0.5, double ratio_y = 0.5, bool simulate_move = true) = 0;

  // Patterns: the value pattern's text (nullopt: no value pattern), and the
  // scroll pattern (nullopt: none).
  virtual std::optional<Text> GetValue() = 0;
  virtual void SetValue(const Text& value) = 0;
  virtual std::optional<ScrollState> GetScrollPattern() = 0;
  virtual bool Scroll(int horizontal, int vertical, double wait = kOperationWait) = 0;

  // Convenience: Find with a type and a name.
  ControlPtr Find(int control_type, const Text& name, long depth = kAnyDepth, int found_index = 1) {
    Search s;
    s.control_type = control_type;
    s.name = name;
    s.search_depth = depth;
    s.found_index = found_index;
    return Find(s);
  }
};

class Automation {
 public:
  virtual ~Automation() = default;
  virtual ControlPtr ControlFromHandle(Hwnd hwnd) = 0;  // null when no window
  virtual void PressMouse(int x, int y, double wait = kOperationWait) = 0;
  virtual void ReleaseMouse(double wait = kOperationWait) = 0;
  // Scrolls `container` until `item` is in view; whether it is.
  virtual bool RollIntoView(const ControlPtr& container, const ControlPtr& item, bool equal = false,
                            int bias = 0) = 0;
};

// The UI Automation backend in force (throws NoDesktopError on every call
// until one is installed), and its installer (nullptr: none).
Automation& automation();
std::shared_ptr<Automation> install_automation(std::shared_ptr<Automation> backend);

}  // namespace kx::platform::uia
