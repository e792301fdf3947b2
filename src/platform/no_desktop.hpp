// The backend in force when none is installed: every desktop call throws
// NoDesktopError; the clock reads the machine's real clock.
#pragma once

#include "platform/platform.hpp"

namespace kx::platform {

// Overrides the whole Platform interface so that BackendSlot can construct it with make_shared and
// no arguments. A new pure virtual method in Platform needs an override here too, or the class
// becomes abstract and the slot no longer compiles. It has no data members, so one instance
// behaves like another, and restoring the fallback simply creates a fresh one.
class NoDesktop final : public Platform {
 public:
  // From here down to GetCurrentProcessId the methods throw and ignore their arguments, which is
  // why the parameters are unnamed.
  std::vector<Hwnd> EnumWindows() override;
  std::vector<Hwnd> EnumChildWindows(Hwnd) override;
  Hwnd FindWindow(const std::optional<Text>&, const std::optional<Text>&) override;
  Hwnd FindWindowEx(Hwnd, Hwnd, const std::optional<Text>&, const std::optional<Text>&) override;
  Hwnd GetParent(Hwnd) override;
  Hwnd WindowFromPoint(IPoint) override;
  // Yields no false for an unknown handle; it throws like the other queries.
  bool IsWindow(Hwnd) override;
  bool IsWindowVisible(Hwnd) override;
  Text GetClassName(Hwnd) override;
  Text GetWindowText(Hwnd) override;
  IRect GetWindowRect(Hwnd) override;
  IRect GetClientRect(Hwnd) override;
  IPoint ScreenToClient(Hwnd, IPoint) override;
  IPoint ClientToScreen(Hwnd, IPoint) override;
  Hwnd GetDlgItem(Hwnd, int) override;
  int GetDlgCtrlID(Hwnd) override;
  ThreadProcess GetWindowThreadProcessId(Hwnd) override;
  Hwnd GetForegroundWindow() override;
  bool SetForegroundWindow(Hwnd) override;
  Hwnd GetFocus() override;
  Hwnd SetFocus(Hwnd) override;
  bool ShowWindow(Hwnd, int) override;
  bool MoveWindow(Hwnd, int, int, int, int, bool) override;
  bool PostMessage(Hwnd, unsigned, std::int64_t, std::int64_t) override;
  std::int64_t SendMessage(Hwnd, unsigned, std::int64_t, std::int64_t) override;
  std::vector<Hmonitor> EnumDisplayMonitors() override;
  Hmonitor MonitorFromWindow(Hwnd, unsigned) override;
  Hmonitor MonitorFromPoint(IPoint, unsigned) override;
  MonitorInfo GetMonitorInfo(Hmonitor) override;
  // The call through which virtual_desktop() finds out that there is no desktop.
  int GetSystemMetrics(int) override;
  IPoint GetCursorPos() override;
  bool SetCursorPos(int, int) override;
  void mouse_event(unsigned, int, int, int, std::int64_t) override;
  void keybd_event(int, int, unsigned, std::int64_t) override;
  unsigned SendInput(const std::vector<Input>&) override;
  bool OpenClipboard(Hwnd) override;
  // Throws like OpenClipboard, so cleanup code that closes the clipboard must expect an exception
  // here.
  bool CloseClipboard() override;
  bool EmptyClipboard() override;
  bool IsClipboardFormatAvailable(unsigned) override;
  std::int64_t GetClipboardSequenceNumber() override;
  std::optional<Text> GetClipboardText() override;
  std::optional<Bytes> GetClipboardBytes(unsigned) override;
  std::optional<std::vector<Text>> GetClipboardFiles() override;
  void SetClipboardText(const Text&) override;
  void SetClipboardBytes(unsigned, const Bytes&) override;
  void SetClipboardFiles(const std::vector<Text>&) override;
  std::optional<Text> ProcessName(std::int64_t) override;
  bool TerminateProcess(std::int64_t) override;
  std::int64_t GetCurrentProcessId() override;
  // The clock methods do real work, so kx::platform::now() and sleep_for() remain usable with no
  // backend installed.
  double time() override;
  double monotonic() override;
  double perf_counter() override;
  // Blocks the calling thread in real time; a duration of zero or less returns immediately.
  void sleep(double seconds) override;
};

}  // namespace kx::platform
