/*
 * Finds the mini-app window and prepares it. Each search pass looks inside the main WeChat window
 * first and then among the top-level windows, and repeats after a pause until a window matches or
 * the deadline passes. One predicate, fed by the caller's WindowLook, decides in both places, and
 * the largest match wins. A handle of 0 means not found throughout. Windows can close between two
 * calls, so failed reads count as no match instead of ending the search.
 */
#include "goodsmemo/window_search.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "common/pysem/text.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
using kx::platform::current;

namespace {

// A window needs at least 200 pixels on both sides; one of exactly 200 passes.
constexpr int kMinSide = 200;
constexpr long kTitleShown = 50;

// Kept in lower case, because titles are lowered before the comparison.
const std::vector<Text>& editor_words() {
  static const std::vector<Text> words = {U"trae",   U"vscode",  U"visual studio code", U"pycharm", U"cursor",
                                          U"sublime", U"notepad", U".py",               U".md",      U".txt"};
  return words;
}

bool accepted_class(TextView cls) {
  return py::startswith(cls, U"Chrome_WidgetWin") || cls == U"Chrome_RenderWidgetHostHWND";
}

// Widened before the multiplication, so large sides can't overflow int.
long long area_of(const IRect& r) { return static_cast<long long>(r.width()) * r.height(); }

// Main window: class "WeChat..." and a title with "微信" or equal to "wechat".
bool looks_like_main_window(TextView cls, TextView title) {
  const bool cls_ok = cls == U"WeChatMainWndForPC" || py::startswith(cls, U"WeChat");
  return cls_ok && (py::contains(title, U"微信") || py::lower(py::strip(title)) == U"wechat");
}

}  // namespace

std::string hex_handle(Hwnd hwnd) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(hwnd));
  return buffer;
}

// A word anywhere in the title is enough, so "Notes.MD" counts as an editor. This keeps out an
// editor whose title happens to contain the searched word; such editors may share the Chrome
// window class.
bool is_editor_window_title(TextView title) {
  const Text lowered = py::lower(title);
  return std::any_of(editor_words().begin(), editor_words().end(),
                     [&](const Text& w) { return py::contains(lowered, w); });
}

// All tests must hold: visible, large enough, no editor, the wanted word in the title, none of the
// refused words, and an accepted class. An error in one of the reads gives false.
bool miniapp_window_matches(Hwnd hwnd, const WindowLook& look) {
  auto& p = current();
  try {
    if (!p.IsWindowVisible(hwnd)) return false;
    const Text cls = p.GetClassName(hwnd);
    const Text title = p.GetWindowText(hwnd);
    const IRect r = p.GetWindowRect(hwnd);
    if (r.width() < kMinSide || r.height() < kMinSide) return false;
    if (is_editor_window_title(title)) return false;
    if (!py::contains(title, look.title_word)) return false;
    for (const auto& refused : look.title_refusals)
      if (py::contains(title, refused)) return false;
    return accepted_class(cls);
  } catch (const std::exception&) {
    return false;
  }
}

// Asks for the exact class first and walks the top-level windows only if that fails or finds
// nothing. The walk returns the first match in enumeration order.
Hwnd find_wechat_main_hwnd() {
  auto& p = current();
  try {
    if (const Hwnd h = p.FindWindow(Text(U"WeChatMainWndForPC"), std::nullopt)) return h;
  } catch (const std::exception&) {
  }
  try {
    for (Hwnd h : p.EnumWindows()) {
      Text cls, title;
      try {
        title = p.GetWindowText(h);
        cls = p.GetClassName(h);
      } catch (const std::exception&) {
        // The title may have been read before the class failed, so both are cleared and a
        // half-read window can't match.
        cls.clear();
        title.clear();
      }
      if (looks_like_main_window(cls, title)) return h;
    }
  } catch (const std::exception&) {
  }
  return 0;
}

// An error reads as no children, so the walk goes on with the rest of the tree.
std::vector<Hwnd> list_children(Hwnd hwnd) {
  try {
    return current().EnumChildWindows(hwnd);
  } catch (const std::exception&) {
    return {};
  }
}

// Walks the tree with its own stack, starting with `root`, which can itself be a hit. The whole
// tree is visited before choosing, since a larger match may lie deeper.
Hwnd find_child_miniapp_hwnd(Hwnd root, const WindowLook& look) {
  try {
    std::vector<Hwnd> stack{root};
    std::set<Hwnd> visited;
    std::vector<std::pair<Hwnd, long long>> hits;
    while (!stack.empty()) {
      const Hwnd h = stack.back();
      stack.pop_back();
      // Win32's EnumChildWindows also lists deeper descendants, so a handle can be pushed once for
      // each ancestor. Without this check the same subtrees would be walked again and again.
      if (!visited.insert(h).second) continue;
      if (miniapp_window_matches(h, look)) {
        try {
          hits.emplace_back(h, area_of(current().GetWindowRect(h)));
        } catch (const std::exception&) {
        }
      }
      for (Hwnd child : list_children(h)) stack.push_back(child);
    }
    if (hits.empty()) return 0;
    // Largest first; equal areas keep the order in which the walk met them.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return hits.front().first;
  } catch (const std::exception&) {
    return 0;
  }
}

Hwnd find_miniapp_hwnd(const WindowLook& look) {
  std::vector<Hwnd> hits;
  try {
    for (Hwnd h : current().EnumWindows())
      if (miniapp_window_matches(h, look)) hits.push_back(h);
  } catch (const std::exception&) {
    return 0;
  }
  Hwnd best = 0;
  long long best_area = 0;
  for (Hwnd h : hits) {
    try {
      const long long area = area_of(current().GetWindowRect(h));
      // The strict comparison lets the first of equally large windows win. A window that closed
      // since the enumeration throws and is skipped.
      if (area > best_area) {
        best = h;
        best_area = area;
      }
    } catch (const std::exception&) {
    }
  }
  return best;
}

namespace {

// Only logs. Its errors are swallowed, so a failing read here doesn't lose the window already
// found.
void report_found(const Env& env, Hwnd found) {
  auto& p = current();
  try {
    const Text cls = p.GetClassName(found);
    const Text title = p.GetWindowText(found);
    const IRect r = p.GetWindowRect(found);
    env.log.d("✓ 找到小程序窗口: hwnd=" + hex_handle(found) + ", class=" + py::to_utf8(cls) +
              ", title=" + py::to_utf8(py::slice_to(title, kTitleShown)) + ", size=" + std::to_string(r.width()) +
              "x" + std::to_string(r.height()));
  } catch (const std::exception&) {
  }
}

}  // namespace

// The deadline is checked between passes, so a slow pass or the pause after it can run past
// `timeout`. If it has already expired at the start, no pass is made and the result is 0.
Hwnd search_miniapp_hwnd(const Env& env, double timeout, const WindowLook& look) {
  const kx::platform::Deadline deadline(timeout);
  env.log.d(look.search_banner);
  Hwnd found = 0;
  while (found == 0 && !deadline.expired()) {
    // Looked up again in each pass, so a main window that opens during the wait is still found.
    if (const Hwnd main = find_wechat_main_hwnd()) {
      if (look.report_main_window) env.log.d("找到微信主窗口: " + hex_handle(main));
      found = find_child_miniapp_hwnd(main, look);
    }
    if (found == 0) found = find_miniapp_hwnd(look);
    if (found == 0) kx::platform::pause(timing::kSearchPassPause);
  }
  if (found == 0) {
    env.log.d("未找到小程序窗口");
    return 0;
  }
  report_found(env, found);
  // Bringing the window forward is a best effort; the handle is returned even if the system
  // refuses.
  try {
    current().SetForegroundWindow(found);
  } catch (const std::exception&) {
  }
  return found;
}

// Stretches the window to the full work area of its nearest monitor, keeping the left edge and
// width. The work area leaves out the taskbar, so the page's lower edge isn't covered by it.
// Rectangles read before this call are out of date afterwards. A failure is only logged, so
// callers can't rely on the new height.
void maximize_miniapp_height(const Env& env, Hwnd hwnd) {
  auto& p = current();
  try {
    const IRect r = p.GetWindowRect(hwnd);
    const int width = r.width();
    const auto monitor = p.MonitorFromWindow(hwnd, kx::platform::MONITOR_DEFAULTTONEAREST);
    const IRect work = p.GetMonitorInfo(monitor).work;
    p.MoveWindow(hwnd, r.x1, work.y1, width, work.height(), true);
    kx::platform::pause(timing::kAfterMoveWindow);
    env.log.d("窗口高度已最大化: x=" + std::to_string(r.x1) + ", y=" + std::to_string(work.y1) +
              ", w=" + std::to_string(width) + ", h=" + std::to_string(work.height()));
  } catch (const std::exception& e) {
    env.log.d(std::string("窗口高度最大化失败: ") + e.what());
  }
}

}  // namespace kx::goodsmemo
