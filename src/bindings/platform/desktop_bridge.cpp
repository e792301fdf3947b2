/*
 * Forwards desktop calls made in C++ to a Python object and brings its answers back as C++ values.
 * Each method of DesktopBridge hands its own name and arguments to call(), which looks up the
 * backend in force and invokes the method of that name. call_as and call_void take the GIL around
 * this, while methods that build Python values first take it themselves. The bridge holds no
 * state, so the order of calls matters only to the backend behind it. The translator at the end
 * turns platform exceptions of C++ into Python ones.
 */
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/common/gil.hpp"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "bindings/platform/python_call.hpp"
#include "platform/platform.hpp"
#include "platform/uia.hpp"

namespace kx::bind {

using namespace kx::platform;

namespace {

// Calls `name` on the Python backend in force with `args` (GIL held).
template <class... A>
pyb::object call(const char* name, A&&... args) {
  // The backend is asked for on every call and not stored, so one installed between two calls
  // answers the second. A Python exception other than NoDesktopError leaves as a PlatformError
  // with its type name in front: ValueError("bad") becomes "ValueError: bad".
  pyb::object backend = detail::call_method(pyb::module_::import(detail::kPlatformModule), "current");
  return detail::call_method(backend, name, std::forward<A>(args)...);
}

template <class R, class... A>
R call_as(const char* name, A&&... args) {
  // Declared first so that it outlives the temporary Python result, whose reference must be
  // dropped while the GIL is held. R has to be a plain C++ type for the same reason. An answer
  // that does not convert to R becomes a PlatformError naming the method.
  kx::bind::GilAcquire gil;
  return detail::cast<R>(call(name, std::forward<A>(args)...), name);
}

template <class... A>
void call_void(const char* name, A&&... args) {
  kx::bind::GilAcquire gil;
  // The answer is dropped unread while the guard is alive, so the backend may return anything.
  call(name, std::forward<A>(args)...);
}

// Absent text crosses as None and empty text as an empty str, which keeps the two apart. The
// caller holds the GIL.
pyb::object opt_text(const std::optional<Text>& text) {
  return text ? pyb::cast(*text) : pyb::none();
}

pyb::tuple point(IPoint p) { return pyb::make_tuple(p.x, p.y); }

// Fields are filled in tuple order, so (10, 20, 110, 70) gives {10, 20, 110, 70}; nothing is
// reordered or checked.
IRect rect_of(const std::tuple<int, int, int, int>& t) {
  return {std::get<0>(t), std::get<1>(t), std::get<2>(t), std::get<3>(t)};
}

IPoint point_of(const std::tuple<int, int>& t) { return {std::get<0>(t), std::get<1>(t)}; }

class DesktopBridge final : public Platform {
 public:
  std::vector<Hwnd> EnumWindows() override { return call_as<std::vector<Hwnd>>("EnumWindows"); }
  std::vector<Hwnd> EnumChildWindows(Hwnd parent) override {
    return call_as<std::vector<Hwnd>>("EnumChildWindows", parent);
  }
  Hwnd FindWindow(const std::optional<Text>& cls, const std::optional<Text>& title) override {
    // Taken here and not left to call_as: opt_text builds Python objects, and arguments are
    // evaluated before call_as could take the GIL.
    kx::bind::GilAcquire gil;
    return call("FindWindow", opt_text(cls), opt_text(title)).cast<Hwnd>();
  }
  Hwnd FindWindowEx(Hwnd parent, Hwnd after, const std::optional<Text>& cls,
                    const std::optional<Text>& title) override {
    kx::bind::GilAcquire gil;
    return call("FindWindowEx", parent, after, opt_text(cls), opt_text(title)).cast<Hwnd>();
  }
  Hwnd GetParent(Hwnd hwnd) override { return call_as<Hwnd>("GetParent", hwnd); }
  Hwnd WindowFromPoint(IPoint p) override {
    kx::bind::GilAcquire gil;
    return call("WindowFromPoint", point(p)).cast<Hwnd>();
  }

  bool IsWindow(Hwnd hwnd) override { return call_as<bool>("IsWindow", hwnd); }
  bool IsWindowVisible(Hwnd hwnd) override { return call_as<bool>("IsWindowVisible", hwnd); }
  Text GetClassName(Hwnd hwnd) override { return call_as<Text>("GetClassName", hwnd); }
  Text GetWindowText(Hwnd hwnd) override { return call_as<Text>("GetWindowText", hwnd); }
  IRect GetWindowRect(Hwnd hwnd) override {
    // The tuple is already plain C++ here, so rect_of needs no GIL. An answer that does not
    // convert to four ints ends in a PlatformError.
    return rect_of(call_as<std::tuple<int, int, int, int>>("GetWindowRect", hwnd));
  }
  IRect GetClientRect(Hwnd hwnd) override {
    return rect_of(call_as<std::tuple<int, int, int, int>>("GetClientRect", hwnd));
  }
  IPoint ScreenToClient(Hwnd hwnd, IPoint p) override {
    // point() makes a Python tuple, so the GIL must be held before the arguments are evaluated.
    kx::bind::GilAcquire gil;
    return point_of(call("ScreenToClient", hwnd, point(p)).cast<std::tuple<int, int>>());
  }
  IPoint ClientToScreen(Hwnd hwnd, IPoint p) override {
    kx::bind::GilAcquire gil;
    return point_of(call("ClientToScreen", hwnd, point(p)).cast<std::tuple<int, int>>());
  }
  Hwnd GetDlgItem(Hwnd dialog, int id) override { return call_as<Hwnd>("GetDlgItem", dialog, id); }
  int GetDlgCtrlID(Hwnd hwnd) override { return call_as<int>("GetDlgCtrlID", hwnd); }
  ThreadProcess GetWindowThreadProcessId(Hwnd hwnd) override {
    // Thread first, process second, in the Python tuple as in the result.
    auto [tid, pid] = call_as<std::tuple<std::int64_t, std::int64_t>>("GetWindowThreadProcessId", hwnd);
    return {tid, pid};
  }

  Hwnd GetForegroundWindow() override { return call_as<Hwnd>("GetForegroundWindow"); }
  bool SetForegroundWindow(Hwnd hwnd) override { return call_as<bool>("SetForegroundWindow", hwnd); }
  Hwnd GetFocus() override { return call_as<Hwnd>("GetFocus"); }
  Hwnd SetFocus(Hwnd hwnd) override { return call_as<Hwnd>("SetFocus", hwnd); }
  bool ShowWindow(Hwnd hwnd, int cmd) override { return call_as<bool>("ShowWindow", hwnd, cmd); }
  bool MoveWindow(Hwnd hwnd, int x, int y, int w, int h, bool repaint) override {
    return call_as<bool>("MoveWindow", hwnd, x, y, w, h, repaint);
  }

  bool PostMessage(Hwnd hwnd, unsigned msg, std::int64_t wparam, std::int64_t lparam) override {
    return call_as<bool>("PostMessage", hwnd, msg, wparam, lparam);
  }
  std::int64_t SendMessage(Hwnd hwnd, unsigned msg, std::int64_t wparam, std::int64_t lparam) override {
    kx::bind::GilAcquire gil;
    pyb::object result = call("SendMessage", hwnd, msg, wparam, lparam);
    // An answer that is no int, such as None, counts as 0 instead of failing the conversion.
    return pyb::isinstance<pyb::int_>(result) ? result.cast<std::int64_t>() : 0;
  }

  std::vector<Hmonitor> EnumDisplayMonitors() override {
    return call_as<std::vector<Hmonitor>>("EnumDisplayMonitors");
  }
  Hmonitor MonitorFromWindow(Hwnd hwnd, unsigned flags) override {
    return call_as<Hmonitor>("MonitorFromWindow", hwnd, flags);
  }
  Hmonitor MonitorFromPoint(IPoint p, unsigned flags) override {
    kx::bind::GilAcquire gil;
    return call("MonitorFromPoint", point(p), flags).cast<Hmonitor>();
  }
  MonitorInfo GetMonitorInfo(Hmonitor monitor) override {
    // The guard spans the whole method because the dict and the values looked up in it are Python
    // objects.
    kx::bind::GilAcquire gil;
    pyb::dict info = call("GetMonitorInfo", monitor);
    MonitorInfo out;
    out.monitor = rect_of(info["Monitor"].cast<std::tuple<int, int, int, int>>());
    out.work = rect_of(info["Work"].cast<std::tuple<int, int, int, int>>());
    // Just the lowest bit of Flags decides: 1 and 3 give true, 0 and 2 give false.
    out.primary = (info["Flags"].cast<unsigned>() & 1u) != 0;
    return out;
  }
  int GetSystemMetrics(int index) override { return call_as<int>("GetSystemMetrics", index); }

  IPoint GetCursorPos() override { return point_of(call_as<std::tuple<int, int>>("GetCursorPos")); }
  bool SetCursorPos(int x, int y) override { return call_as<bool>("SetCursorPos", x, y); }
  void mouse_event(unsigned flags, int dx, int dy, int data, std::int64_t extra) override {
    // mouse_event takes the wheel delta as a DWORD: -120 travels as 0xFFFFFF88.
    call_void("mouse_event", flags, dx, dy, static_cast<std::uint32_t>(data), extra);
  }
  void keybd_event(int vk, int scan, unsigned flags, std::int64_t extra) override {
    call_void("keybd_event", vk, scan, flags, extra);
  }
  unsigned SendInput(const std::vector<Input>& inputs) override {
    kx::bind::GilAcquire gil;
    pyb::list records;
    for (const Input& in : inputs) {
      // Each event becomes a tuple of seven values known by position alone, so this order must
      // agree with what the backend unpacks. The mouse data goes as unsigned 32 bits, as in
      // mouse_event: 120 stays 120 and -120 becomes 4294967176.
      records.append(pyb::make_tuple(in.type, in.dx, in.dy, static_cast<std::uint32_t>(in.mouse_data), in.vk,
                                     in.scan, in.flags));
    }
    // The whole batch goes in one call, and an empty list is still sent.
    return call("SendInput", records).cast<unsigned>();
  }

  bool OpenClipboard(Hwnd owner) override { return call_as<bool>("OpenClipboard", owner); }
  bool CloseClipboard() override { return call_as<bool>("CloseClipboard"); }
  bool EmptyClipboard() override { return call_as<bool>("EmptyClipboard"); }
  bool IsClipboardFormatAvailable(unsigned format) override {
    return call_as<bool>("IsClipboardFormatAvailable", format);
  }
  std::int64_t GetClipboardSequenceNumber() override { return call_as<std::int64_t>("GetClipboardSequenceNumber"); }
  // None from the backend becomes nullopt, and likewise for the clipboard files and the process
  // name below.
  std::optional<Text> GetClipboardText() override { return call_as<std::optional<Text>>("GetClipboardText"); }
  std::optional<Bytes> GetClipboardBytes(unsigned format) override {
    kx::bind::GilAcquire gil;
    pyb::object data = call("GetClipboardBytes", format);
    // None gives nullopt, while an empty bytes object gives a present but empty value.
    if (data.is_none()) return std::nullopt;
    return data.cast<pyb::bytes>().cast<std::string>();
  }
  std::optional<std::vector<Text>> GetClipboardFiles() override {
    return call_as<std::optional<std::vector<Text>>>("GetClipboardFiles");
  }
  void SetClipboardText(const Text& text) override { call_void("SetClipboardText", text); }
  void SetClipboardBytes(unsigned format, const Bytes& data) override {
    kx::bind::GilAcquire gil;
    // Wrapped as bytes because pybind11 turns a plain std::string into a str by decoding it as
    // UTF-8, which fails on arbitrary binary data.
    call("SetClipboardBytes", format, pyb::bytes(data));
  }
  void SetClipboardFiles(const std::vector<Text>& paths) override { call_void("SetClipboardFiles", paths); }

  std::optional<Text> ProcessName(std::int64_t pid) override {
    return call_as<std::optional<Text>>("ProcessName", pid);
  }
  bool TerminateProcess(std::int64_t pid) override { return call_as<bool>("TerminateProcess", pid); }
  std::int64_t GetCurrentProcessId() override { return call_as<std::int64_t>("GetCurrentProcessId"); }

  // The clocks and sleep go through the backend too, so C++ code measures and waits on the same
  // time as Python code using that backend.
  double time() override { return call_as<double>("time"); }
  double monotonic() override { return call_as<double>("monotonic"); }
  double perf_counter() override { return call_as<double>("perf_counter"); }
  void sleep(double seconds) override { call_void("sleep", seconds); }
};

}  // namespace

void install_desktop_bridge() { kx::platform::install(std::make_shared<DesktopBridge>()); }

// The translator is local to the module that registers it, so each extension module that lets
// these errors out needs its own call.
void register_platform_errors() {
  pyb::register_local_exception_translator([](std::exception_ptr p) {
    try {
      // An exception that neither handler matches leaves the lambda again, and pybind11 offers it
      // to the next translator.
      if (p) std::rethrow_exception(p);
    } catch (const NoDesktopError& error) {
      // Looked up when an error is translated, so that Python callers can catch it with the same
      // class the Python backend raises.
      pyb::object type = pyb::module_::import(detail::kPlatformModule).attr("NoDesktopError");
      PyErr_SetString(type.ptr(), error.what());
    } catch (const uia::NoControlError& error) {
      PyErr_SetString(PyExc_TypeError, error.what());
    }
  });
}

}  // namespace kx::bind
