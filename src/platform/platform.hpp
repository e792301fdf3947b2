// The one door from the C++ modules to the desktop: windows, messages,
// synthesised input, the clipboard, processes, monitors, system metrics and
// the clock.
//
// Every call mirrors the Win32 function of the same name, with plain C++
// types: a window or monitor handle is an integer (0 is "no window"), a
// rectangle is `kx::IRect` (left, top, right, bottom), text is code points
// (`kx::py::Text`, UTF-32) so that it compares exactly as Python's str does.
//
// Failures follow pywin32's habits, which the callers' error handling is
// written against: a call that Win32 answers with 0 or FALSE returns that
// value here; a call that pywin32 turns into an exception (a query on a
// handle that is no window, a clipboard call without an open clipboard)
// throws `PlatformError`.
//
// Backends: on this machine the backend is a simulated desktop, scripted
// from Python (kestrix.sim) and reached through the binding layer; a Windows
// backend would implement the same class over user32/kernel32. With no
// backend installed every call throws `NoDesktopError`, except the clock,
// which then reads the machine's real clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/geom.hpp"
#include "common/pysem/text.hpp"

namespace kx::platform {

using Hwnd = std::int64_t;      // HWND; 0 = none
using Hmonitor = std::int64_t;  // HMONITOR; 0 = none
using Text = kx::py::Text;
using Bytes = std::string;      // raw clipboard bytes (CF_TEXT, CF_DIB)

// A failed platform call (pywin32's `error`); maps to RuntimeError.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by every call when no desktop backend is installed.
class NoDesktopError : public PlatformError {
 public:
  static constexpr const char* kMessage =
      "no desktop backend installed: kestrix runs against a simulated desktop on this machine";
  NoDesktopError() : PlatformError(kMessage) {}
  explicit NoDesktopError(const std::string& message) : PlatformError(message) {}
};

// ---- Constants (Win32 values) ---------------------------------------------

// Window messages.
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_GETTEXT = 0x000D;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
inline constexpr unsigned BM_CLICK = 0x00F5;
inline constexpr int WHEEL_DELTA = 120;

// Dialog button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDNO = 7;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

// MonitorFromWindow / MonitorFromPoint flags.
inline constexpr unsigned MONITOR_DEFAULTTONULL = 0;
inline constexpr unsigned MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr unsigned MONITOR_DEFAULTTONEAREST = 2;

// mouse_event / MOUSEINPUT flags.
inline constexpr unsigned MOUSEEVENTF_MOVE = 0x0001;
inline constexpr unsigned MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr unsigned MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr unsigned MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr unsigned MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr unsigned MOUSEEVENTF_MIDDLEDOWN = 0x0020;
inline constexpr unsigned MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr unsigned MOUSEEVENTF_WHEEL = 0x0800;
inline constexpr unsigned MOUSEEVENTF_VIRTUALDESK = 0x4000;
inline constexpr unsigned MOUSEEVENTF_ABSOLUTE = 0x8000;

// keybd_event / KEYBDINPUT flags and the virtual keys the modules press.
inline constexpr unsigned KEYEVENTF_EXTENDEDKEY = 0x0001;
inline constexpr unsigned KEYEVENTF_KEYUP = 0x0002;
inline constexpr unsigned KEYEVENTF_UNICODE = 0x0004;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F4 = 0x73;
// Letter keys are their upper-case ASCII codes ('A' = 0x41, 'C', 'V', ...).

// SendInput record types.
inline constexpr unsigned INPUT_MOUSE = 0;
inline constexpr unsigned INPUT_KEYBOARD = 1;

// Clipboard formats.
inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
inline constexpr unsigned CF_DIB = 8;
inline constexpr unsigned CF_UNICODETEXT = 13;
inline constexpr unsigned CF_HDROP = 15;

// (low, high) packed into a 32-bit value, as MAKELONG; negative highs (a
// wheel delta of -120) wrap as in C.
constexpr std::int64_t MAKELONG(int low, int high) {
  return static_cast<std::int64_t>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                                              ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16)));
}

// ---- Records --------------------------------------------------------------

struct MonitorInfo {
  IRect monitor;  // rcMonitor
  IRect work;     // rcWork: the monitor less the task bar
  bool primary = false;
};

// One SendInput record: a mouse record (type INPUT_MOUSE: dx, dy, data,
// flags) or a keyboard record (INPUT_KEYBOARD: vk, scan, flags).
struct Input {
  unsigned type = INPUT_MOUSE;
  int dx = 0, dy = 0;
  int mouse_data = 0;
  int vk = 0, scan = 0;
  unsigned flags = 0;
};

// (thread id, process id) of a window's owner, as GetWindowThreadProcessId.
struct ThreadProcess {
  std::int64_t thread_id = 0;
  std::int64_t process_id = 0;
};

// ---- The interface --------------------------------------------------------

class Platform {
 public:
  virtual ~Platform() = default;

  // Windows: enumeration and lookup.
  virtual std::vector<Hwnd> EnumWindows() = 0;  // top level, z-order (top first)
  virtual std::vector<Hwnd> EnumChildWindows(Hwnd parent) = 0;  // all descendants, depth first
  // FindWindow / FindWindowEx; an absent class or title matches any.
  virtual Hwnd FindWindow(const std::optional<Text>& class_name, const std::optional<Text>& title) = 0;
  virtual Hwnd FindWindowEx(Hwnd parent, Hwnd child_after, const std::optional<Text>& class_name,
                            const std::optional<Text>& title) = 0;
  virtual Hwnd GetParent(Hwnd hwnd) = 0;
  virtual Hwnd WindowFromPoint(IPoint point) = 0;

  // Windows: queries.
  virtual bool IsWindow(Hwnd hwnd) = 0;
  virtual bool IsWindowVisible(Hwnd hwnd) = 0;
  virtual Text GetClassName(Hwnd hwnd) = 0;
  virtual Text GetWindowText(Hwnd hwnd) = 0;
  virtual IRect GetWindowRect(Hwnd hwnd) = 0;
  virtual IRect GetClientRect(Hwnd hwnd) = 0;
  virtual IPoint ScreenToClient(Hwnd hwnd, IPoint point) = 0;
  virtual IPoint ClientToScreen(Hwnd hwnd, IPoint point) = 0;
  virtual Hwnd GetDlgItem(Hwnd dialog, int control_id) = 0;
  virtual int GetDlgCtrlID(Hwnd hwnd) = 0;
  virtual ThreadProcess GetWindowThreadProcessId(Hwnd hwnd) = 0;

  // Windows: foreground, focus, show and move.
  virtual Hwnd GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(Hwnd hwnd) = 0;
  virtual Hwnd GetFocus() = 0;
  virtual Hwnd SetFocus(Hwnd hwnd) = 0;  // the previous focus
  virtual bool ShowWindow(Hwnd hwnd, int cmd) = 0;  // was it visible before
  virtual bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint) = 0;

  // Messages: posted ones are queued, sent ones handled before returning.
  virtual bool PostMessage(Hwnd hwnd, unsigned msg, std::int64_t wparam, std::int64_t lparam) = 0;
  virtual std::int64_t SendMessage(Hwnd hwnd, unsigned msg, std::int64_t wparam, std::int64_t lparam) = 0;

  // Monitors and metrics.
  virtual std::vector<Hmonitor> EnumDisplayMonitors() = 0;
  virtual Hmonitor MonitorFromWindow(Hwnd hwnd, unsigned flags) = 0;
  virtual Hmonitor MonitorFromPoint(IPoint point, unsigned flags) = 0;
  virtual MonitorInfo GetMonitorInfo(Hmonitor monitor) = 0;
  virtual int GetSystemMetrics(int index) = 0;

  // Synthesised input.
  virtual IPoint GetCursorPos() = 0;
  virtual bool SetCursorPos(int x, int y) = 0;
  virtual void mouse_event(unsigned flags, int dx, int dy, int data, std::int64_t extra_info) = 0;
  virtual void keybd_event(int vk, int scan, unsigned flags, std::int64_t extra_info) = 0;
  virtual unsigned SendInput(const std::vector<Input>& inputs) = 0;  // records inserted

  // Clipboard. Reading or writing needs it open (else PlatformError).
  virtual bool OpenClipboard(Hwnd owner) = 0;
  virtual bool CloseClipboard() = 0;
  virtual bool EmptyClipboard() = 0;
  virtual bool IsClipboardFormatAvailable(unsigned format) = 0;
  virtual std::int64_t GetClipboardSequenceNumber() = 0;
  // CF_UNICODETEXT as code points; nullopt when the format is absent.
  virtual std::optional<Text> GetClipboardText() = 0;
  // CF_TEXT, CF_DIB or any byte format; nullopt when absent.
  virtual std::optional<Bytes> GetClipboardBytes(unsigned format) = 0;
  // CF_HDROP: the dropped files' paths; nullopt when absent.
  virtual std::optional<std::vector<Text>> GetClipboardFiles() = 0;
  virtual void SetClipboardText(const Text& text) = 0;  // CF_UNICODETEXT
  virtual void SetClipboardBytes(unsigned format, const Bytes& data) = 0;
  virtual void SetClipboardFiles(const std::vector<Text>& paths) = 0;  // CF_HDROP

  // Processes (psutil's Process(pid).name() and .terminate()).
  virtual std::optional<Text> ProcessName(std::int64_t pid) = 0;  // nullopt: no such process
  virtual bool TerminateProcess(std::int64_t pid) = 0;
  virtual std::int64_t GetCurrentProcessId() = 0;

  // The clock: wall time (seconds since the epoch), monotonic and
  // performance counters (seconds), and a sleep on it.
  virtual double time() = 0;
  virtual double monotonic() = 0;
  virtual double perf_counter() = 0;
  virtual void sleep(double seconds) = 0;
};

// The backend in force for this module. Without one installed this is the
// no-desktop backend described at the top.
Platform& current();

// Installs `backend` (nullptr restores the no-desktop backend); returns the
// previous one. Install before calling into a module, not during a call.
std::shared_ptr<Platform> install(std::shared_ptr<Platform> backend);

// Convenience forms of the clock.
inline double now() { return current().time(); }
inline void sleep_for(double seconds) { current().sleep(seconds); }

}  // namespace kx::platform
