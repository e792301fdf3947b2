// kestrix._winapi: the C++ platform interface, call for call, for tests of
// the bridge and for Python code that wants exactly what the C++ modules
// see. Every function goes through kx::platform::current().
#include "bindings/common/pybind.hpp"
#include <pybind11/stl.h>

#include <optional>
#include <tuple>

#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "bindings/winapi/bind_uia.hpp"
#include "platform/platform.hpp"

namespace kp = kx::platform;

namespace {

// Fetches the backend anew on each call. Keeping the reference in a static would break
// _use_no_desktop and _use_bridge, which swap the backend after the functions are bound.
kp::Platform& P() { return kp::current(); }

// Corners in the order x1, y1, x2, y2; take differences to get a size, e.g. (10, 20, 110, 70) is
// 100 wide and 50 high.
pyb::tuple rect(const kx::IRect& r) { return pyb::make_tuple(r.x1, r.y1, r.x2, r.y2); }
pyb::tuple point(const kx::IPoint& p) { return pyb::make_tuple(p.x, p.y); }
// The tuple caster has already checked the argument: a sequence that does not hold exactly two
// integers raises TypeError before the platform is called.
kx::IPoint point_of(const std::tuple<int, int>& t) { return {std::get<0>(t), std::get<1>(t)}; }

void bind_windows(pyb::module_& m) {
  m.def("EnumWindows", [] { return P().EnumWindows(); });
  m.def("EnumChildWindows", [](kp::Hwnd h) { return P().EnumChildWindows(h); });
  // None becomes nullopt for either name and differs from an empty string. Neither argument has a
  // default, so a caller must pass both, even when one is None.
  m.def("FindWindow", [](std::optional<kp::Text> c, std::optional<kp::Text> t) { return P().FindWindow(c, t); },
        pyb::arg("class_name"), pyb::arg("title"));
  // Registered without argument names, so the four values can only be passed by position: parent,
  // after, class, title.
  m.def("FindWindowEx",
        [](kp::Hwnd parent, kp::Hwnd after, std::optional<kp::Text> c, std::optional<kp::Text> t) {
          return P().FindWindowEx(parent, after, c, t);
        });
  m.def("GetParent", [](kp::Hwnd h) { return P().GetParent(h); });
  m.def("WindowFromPoint", [](std::tuple<int, int> p) { return P().WindowFromPoint(point_of(p)); });
  m.def("IsWindow", [](kp::Hwnd h) { return P().IsWindow(h); });
  m.def("IsWindowVisible", [](kp::Hwnd h) { return P().IsWindowVisible(h); });
  m.def("GetClassName", [](kp::Hwnd h) { return P().GetClassName(h); });
  m.def("GetWindowText", [](kp::Hwnd h) { return P().GetWindowText(h); });
  m.def("GetWindowRect", [](kp::Hwnd h) { return rect(P().GetWindowRect(h)); });
  m.def("GetClientRect", [](kp::Hwnd h) { return rect(P().GetClientRect(h)); });
  m.def("ScreenToClient", [](kp::Hwnd h, std::tuple<int, int> p) { return point(P().ScreenToClient(h, point_of(p))); });
  m.def("ClientToScreen", [](kp::Hwnd h, std::tuple<int, int> p) { return point(P().ClientToScreen(h, point_of(p))); });
  m.def("GetDlgItem", [](kp::Hwnd h, int id) { return P().GetDlgItem(h, id); });
  m.def("GetDlgCtrlID", [](kp::Hwnd h) { return P().GetDlgCtrlID(h); });
  m.def("GetWindowThreadProcessId", [](kp::Hwnd h) {
    // The struct is flattened with the thread id first and the process id second; callers that
    // unpack the pair depend on this order.
    auto tp = P().GetWindowThreadProcessId(h);
    return pyb::make_tuple(tp.thread_id, tp.process_id);
  });
  m.def("GetForegroundWindow", [] { return P().GetForegroundWindow(); });
  m.def("SetForegroundWindow", [](kp::Hwnd h) { return P().SetForegroundWindow(h); });
  m.def("GetFocus", [] { return P().GetFocus(); });
  m.def("SetFocus", [](kp::Hwnd h) { return P().SetFocus(h); });
  m.def("ShowWindow", [](kp::Hwnd h, int cmd) { return P().ShowWindow(h, cmd); });
  // Takes a position and a size, unlike the corner tuples GetWindowRect returns, so x2 and y2 must
  // be turned into width and height first.
  m.def("MoveWindow", [](kp::Hwnd h, int x, int y, int w, int ht, bool repaint) {
    return P().MoveWindow(h, x, y, w, ht, repaint);
  }, pyb::arg("hwnd"), pyb::arg("x"), pyb::arg("y"), pyb::arg("width"), pyb::arg("height"),
     pyb::arg("repaint") = true);
  // The message number is unsigned and both parameters are signed 64-bit. pybind11 rejects
  // integers out of range with TypeError, so an all-ones parameter has to be passed as -1, not as
  // 0xFFFFFFFFFFFFFFFF.
  m.def("PostMessage", [](kp::Hwnd h, unsigned msg, std::int64_t w, std::int64_t l) {
    return P().PostMessage(h, msg, w, l);
  }, pyb::arg("hwnd"), pyb::arg("msg"), pyb::arg("wparam") = 0, pyb::arg("lparam") = 0);
  // Keeps the same signature and defaults as PostMessage, so a test can switch between the two
  // without changing its arguments.
  m.def("SendMessage", [](kp::Hwnd h, unsigned msg, std::int64_t w, std::int64_t l) {
    return P().SendMessage(h, msg, w, l);
  }, pyb::arg("hwnd"), pyb::arg("msg"), pyb::arg("wparam") = 0, pyb::arg("lparam") = 0);
  // Bound directly as a free function: it does not go through P(), so switching the backend does
  // not affect it.
  m.def("MAKELONG", &kp::MAKELONG);
}

void bind_screen_and_input(pyb::module_& m) {
  m.def("EnumDisplayMonitors", [] { return P().EnumDisplayMonitors(); });
  m.def("MonitorFromWindow", [](kp::Hwnd h, unsigned f) { return P().MonitorFromWindow(h, f); });
  m.def("MonitorFromPoint", [](std::tuple<int, int> p, unsigned f) { return P().MonitorFromPoint(point_of(p), f); });
  // Python gets a dict instead of a bound struct. The primary flag becomes the integer 1 or 0
  // under "Flags", and both rectangles are corner tuples.
  m.def("GetMonitorInfo", [](kp::Hmonitor mon) {
    auto info = P().GetMonitorInfo(mon);
    pyb::dict d;
    d["Monitor"] = rect(info.monitor);
    d["Work"] = rect(info.work);
    d["Flags"] = info.primary ? 1 : 0;
    return d;
  });
  m.def("GetSystemMetrics", [](int i) { return P().GetSystemMetrics(i); });
  m.def("GetCursorPos", [] { return point(P().GetCursorPos()); });
  m.def("SetCursorPos", [](int x, int y) { return P().SetCursorPos(x, y); });
  // The flags are unsigned but the movement and data are signed, so negative values such as a
  // wheel step of -120 get through. Everything except the flags defaults to 0.
  m.def("mouse_event", [](unsigned flags, int dx, int dy, int data, std::int64_t extra) {
    P().mouse_event(flags, dx, dy, data, extra);
  }, pyb::arg("flags"), pyb::arg("dx") = 0, pyb::arg("dy") = 0, pyb::arg("data") = 0, pyb::arg("extra_info") = 0);
  m.def("keybd_event", [](int vk, int scan, unsigned flags, std::int64_t extra) {
    P().keybd_event(vk, scan, flags, extra);
  }, pyb::arg("vk"), pyb::arg("scan") = 0, pyb::arg("flags") = 0, pyb::arg("extra_info") = 0);
  // Each record is a flat tuple of seven integers in the order type, dx, dy, data, vk, scan,
  // flags. For example, (1, 0, 0, 0, 65, 0, 2) becomes an Input with type 1, vk 65 and flags 2.
  // Fields that a record does not use must still be filled in, because a shorter tuple fails the
  // cast with TypeError.
  m.def("SendInput", [](const std::vector<std::tuple<unsigned, int, int, int, int, int, unsigned>>& records) {
    std::vector<kp::Input> inputs;
    for (const auto& [type, dx, dy, data, vk, scan, flags] : records) {
      inputs.push_back(kp::Input{type, dx, dy, data, vk, scan, flags});
    }
    // The whole list goes down in one call, in the order given, so the backend receives it as one
    // batch. An empty list still reaches the backend.
    return P().SendInput(inputs);
  });
}

void bind_clipboard_process_clock(pyb::module_& m) {
  // Opening and closing are bound as separate steps, and nothing here closes the clipboard
  // automatically; a caller that opens it must call CloseClipboard itself, also after an error.
  m.def("OpenClipboard", [](kp::Hwnd owner) { return P().OpenClipboard(owner); }, pyb::arg("owner") = 0);
  m.def("CloseClipboard", [] { return P().CloseClipboard(); });
  m.def("EmptyClipboard", [] { return P().EmptyClipboard(); });
  m.def("IsClipboardFormatAvailable", [](unsigned f) { return P().IsClipboardFormatAvailable(f); });
  m.def("GetClipboardSequenceNumber", [] { return P().GetClipboardSequenceNumber(); });
  m.def("GetClipboardText", [] { return P().GetClipboardText(); });
  m.def("GetClipboardBytes", [](unsigned f) -> pyb::object {
    // The optional is tested, not its content: a format that is present but empty gives b"", and
    // None means no data was returned.
    auto data = P().GetClipboardBytes(f);
    return data ? pyb::object(pyb::bytes(*data)) : pyb::none();
  });
  m.def("GetClipboardFiles", [] { return P().GetClipboardFiles(); });
  m.def("SetClipboardText", [](const kp::Text& t) { P().SetClipboardText(t); });
  // The string is built with the length of the bytes object, so zero bytes inside the data do not
  // cut it short.
  m.def("SetClipboardBytes", [](unsigned f, const pyb::bytes& b) { P().SetClipboardBytes(f, std::string(b)); });
  m.def("SetClipboardFiles", [](const std::vector<kp::Text>& paths) { P().SetClipboardFiles(paths); });
  m.def("ProcessName", [](std::int64_t pid) { return P().ProcessName(pid); });
  m.def("TerminateProcess", [](std::int64_t pid) { return P().TerminateProcess(pid); });
  m.def("GetCurrentProcessId", [] { return P().GetCurrentProcessId(); });
  // The clock readings and sleep go through the backend too, so a test backend can control both
  // the time seen and the waiting.
  m.def("time", [] { return P().time(); });
  m.def("monotonic", [] { return P().monotonic(); });
  m.def("perf_counter", [] { return P().perf_counter(); });
  m.def("sleep", [](double s) { P().sleep(s); });
}

}  // namespace

PYBIND11_MODULE(_winapi, m) {
  m.doc() = "The C++ platform interface, call for call (through the module's installed backend).";
  // The bridges and error types are set up before the functions are bound. Binding itself calls
  // nothing on the platform, so the backend has to be ready only by the first call from Python.
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  bind_windows(m);
  bind_screen_and_input(m);
  bind_clipboard_process_clock(m);
  bind_uia(m);
  // Switches this module between the bridge and the pure C++ no-desktop
  // backend, to test the latter.
  m.def("_use_no_desktop", [] { kp::install(nullptr); });
  // The choice of backend outlives the call that made it, so a test that used _use_no_desktop must
  // call this afterwards or later tests will run without the bridge.
  m.def("_use_bridge", [] { kx::bind::install_desktop_bridge(); });
}
