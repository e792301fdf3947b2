/*
 * Implements the fallback backend that the slot uses while no other is installed. Window, message,
 * input, clipboard and process calls all funnel into one throwing helper, whereas the four clock
 * methods work on the standard library's clocks. No state is kept between calls, so order does not
 * matter.
 */
#include "platform/no_desktop.hpp"

#include <chrono>
#include <thread>

namespace kx::platform {

namespace {
// [[noreturn]] lets the value-returning methods below consist of this call alone.
[[noreturn]] void no_desktop() { throw NoDesktopError(); }

// Converts to fractional seconds without truncating: 1,500,000,000 ns gives 1.5.
double seconds_of(std::chrono::nanoseconds ns) { return std::chrono::duration<double>(ns).count(); }
}  // namespace

std::vector<Hwnd> NoDesktop::EnumWindows() { no_desktop(); }
std::vector<Hwnd> NoDesktop::EnumChildWindows(Hwnd) { no_desktop(); }
Hwnd NoDesktop::FindWindow(const std::optional<Text>&, const std::optional<Text>&) { no_desktop(); }
Hwnd NoDesktop::FindWindowEx(Hwnd, Hwnd, const std::optional<Text>&, const std::optional<Text>&) { no_desktop(); }
Hwnd NoDesktop::GetParent(Hwnd) { no_desktop(); }
Hwnd NoDesktop::WindowFromPoint(IPoint) { no_desktop(); }
// Throws where a false might be expected, which keeps "no desktop" distinct from "no such window".
bool NoDesktop::IsWindow(Hwnd) { no_desktop(); }
bool NoDesktop::IsWindowVisible(Hwnd) { no_desktop(); }
Text NoDesktop::GetClassName(Hwnd) { no_desktop(); }
Text NoDesktop::GetWindowText(Hwnd) { no_desktop(); }
IRect NoDesktop::GetWindowRect(Hwnd) { no_desktop(); }
IRect NoDesktop::GetClientRect(Hwnd) { no_desktop(); }
IPoint NoDesktop::ScreenToClient(Hwnd, IPoint) { no_desktop(); }
IPoint NoDesktop::ClientToScreen(Hwnd, IPoint) { no_desktop(); }
Hwnd NoDesktop::GetDlgItem(Hwnd, int) { no_desktop(); }
int NoDesktop::GetDlgCtrlID(Hwnd) { no_desktop(); }
ThreadProcess NoDesktop::GetWindowThreadProcessId(Hwnd) { no_desktop(); }
Hwnd NoDesktop::GetForegroundWindow() { no_desktop(); }
bool NoDesktop::SetForegroundWindow(Hwnd) { no_desktop(); }
Hwnd NoDesktop::GetFocus() { no_desktop(); }
Hwnd NoDesktop::SetFocus(Hwnd) { no_desktop(); }
bool NoDesktop::ShowWindow(Hwnd, int) { no_desktop(); }
bool NoDesktop::MoveWindow(Hwnd, int, int, int, int, bool) { no_desktop(); }
bool NoDesktop::PostMessage(Hwnd, unsigned, std::int64_t, std::int64_t) { no_desktop(); }
std::int64_t NoDesktop::SendMessage(Hwnd, unsigned, std::int64_t, std::int64_t) { no_desktop(); }
std::vector<Hmonitor> NoDesktop::EnumDisplayMonitors() { no_desktop(); }
Hmonitor NoDesktop::MonitorFromWindow(Hwnd, unsigned) { no_desktop(); }
Hmonitor NoDesktop::MonitorFromPoint(IPoint, unsigned) { no_desktop(); }
MonitorInfo NoDesktop::GetMonitorInfo(Hmonitor) { no_desktop(); }
// virtual_desktop() catches this exception and reports nullopt.
int NoDesktop::GetSystemMetrics(int) { no_desktop(); }
IPoint NoDesktop::GetCursorPos() { no_desktop(); }
bool NoDesktop::SetCursorPos(int, int) { no_desktop(); }
void NoDesktop::mouse_event(unsigned, int, int, int, std::int64_t) { no_desktop(); }
void NoDesktop::keybd_event(int, int, unsigned, std::int64_t) { no_desktop(); }
// Throws even for an empty list of records; the arguments are never looked at.
unsigned NoDesktop::SendInput(const std::vector<Input>&) { no_desktop(); }
bool NoDesktop::OpenClipboard(Hwnd) { no_desktop(); }
bool NoDesktop::CloseClipboard() { no_desktop(); }
bool NoDesktop::EmptyClipboard() { no_desktop(); }
bool NoDesktop::IsClipboardFormatAvailable(unsigned) { no_desktop(); }
std::int64_t NoDesktop::GetClipboardSequenceNumber() { no_desktop(); }
// nullopt would mean that the format is absent from a real clipboard, so it is not returned here.
std::optional<Text> NoDesktop::GetClipboardText() { no_desktop(); }
std::optional<Bytes> NoDesktop::GetClipboardBytes(unsigned) { no_desktop(); }
std::optional<std::vector<Text>> NoDesktop::GetClipboardFiles() { no_desktop(); }
void NoDesktop::SetClipboardText(const Text&) { no_desktop(); }
void NoDesktop::SetClipboardBytes(unsigned, const Bytes&) { no_desktop(); }
void NoDesktop::SetClipboardFiles(const std::vector<Text>&) { no_desktop(); }
std::optional<Text> NoDesktop::ProcessName(std::int64_t) { no_desktop(); }
bool NoDesktop::TerminateProcess(std::int64_t) { no_desktop(); }
// Throws as well, although a process id exists without a desktop: only the clock is exempt.
std::int64_t NoDesktop::GetCurrentProcessId() { no_desktop(); }

// Follows the system's wall clock, so it can jump when that clock is adjusted; use monotonic() to
// measure intervals.
double NoDesktop::time() { return seconds_of(std::chrono::system_clock::now().time_since_epoch()); }
// The starting point of steady_clock is unspecified, so only differences between two readings
// carry meaning.
double NoDesktop::monotonic() { return seconds_of(std::chrono::steady_clock::now().time_since_epoch()); }
// Shares its source with monotonic(), so readings of the two can be compared under this backend.
double NoDesktop::perf_counter() { return monotonic(); }
void NoDesktop::sleep(double seconds) {
  // Zero, negative and NaN durations fail the test and return at once; 0.25 blocks the calling
  // thread for at least 250 ms.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace kx::platform
