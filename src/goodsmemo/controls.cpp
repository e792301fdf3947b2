/*
 * Reads a window's controls afresh on each call and builds two polling waits on those readings.
 * The plain reader is silent on errors because the waits simply read again in the next round; the
 * retrying one logs each failure and suits callers that read once. One wait compares successive
 * signatures until the page stops changing, the other only counts controls. Both keep polling
 * through a window that is briefly invalid, until their deadline.
 */
#include "goodsmemo/controls.hpp"

#include "common/pysem/format.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
using kx::platform::current;
using kx::platform::now;
using kx::platform::pause;

namespace {

constexpr int kMinSide = 200;
constexpr long kSignatureNameChars = 20;

std::string rect_text(const IRect& r) {
  return std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," +
         std::to_string(r.y2);
}

}  // namespace

std::string num(double value) { return py::repr_float(value); }

Text name_of(kx::platform::uia::Control& control) { return control.Name().value_or(Text()); }

Controls get_controls(Hwnd hwnd) {
  try {
    auto root = kx::platform::uia::automation().ControlFromHandle(hwnd);
    if (!root) return {};
    return root->FindAll();
  } catch (const std::exception&) {
    return {};
  }
}

// Only an exception leads to another attempt, and the pause follows the last failure too. The
// empty result after that looks the same as an empty window.
Controls get_controls_safe(const Env& env, Hwnd hwnd, int retries) {
  std::string last_error;
  for (int attempt = 1; attempt <= retries; ++attempt) {
    try {
      auto root = kx::platform::uia::automation().ControlFromHandle(hwnd);
      if (!root) return {};
      return root->FindAll();
    } catch (const std::exception& e) {
      last_error = e.what();
      env.log.s("FindAll 失败 retry=" + std::to_string(attempt) + "/" + std::to_string(retries) + ": " + last_error);
      pause(timing::kFindAllRetryPause);
    }
  }
  if (!last_error.empty()) env.log.s("FindAll 最终失败: " + last_error);
  return {};
}

bool window_valid(Hwnd hwnd) {
  if (hwnd == 0) return false;
  auto& p = current();
  try {
    if (!p.IsWindow(hwnd) || !p.IsWindowVisible(hwnd)) return false;
    const IRect r = p.GetWindowRect(hwnd);
    // Both sides must reach the minimum: 200 by 200 passes, 800 by 150 does not.
    return r.width() >= kMinSide && r.height() >= kMinSide;
  } catch (const std::exception&) {
    return false;
  }
}

// Positions are part of the text, so scrolling changes it even when the names stay the same. A
// control named Save at 10,20 to 110,60 adds "Save|10,20,110,60"; one that cannot be read is left
// out.
Text collect_state_signature(Hwnd hwnd) {
  Text signature;
  for (const auto& control : get_controls(hwnd)) {
    try {
      const Text name = py::slice_to(name_of(*control), kSignatureNameChars);
      const IRect r = control->BoundingRectangle();
      signature += name + U"|" + py::from_utf8(rect_text(r));
    } catch (const std::exception&) {
    }
  }
  return signature;
}

// Counts matches between neighbouring readings, so settling after N matches takes N + 1 equal
// signatures. A differing one starts the count again, while invalid or empty rounds leave it as it
// was.
bool wait_window_ready(const Env& env, Hwnd hwnd, double timeout) {
  env.log.d("等待窗口稳定, timeout=" + num(timeout) + "s");
  const platform::Deadline deadline(timeout);
  int stable = 0;
  Text last;
  double last_log = 0.0;
  while (!deadline.expired()) {
    if (!window_valid(hwnd)) {
      pause(timing::kInvalidWindowPause);
      continue;
    }
    try {
      current().SetForegroundWindow(hwnd);
    } catch (const std::exception&) {
    }
    const Text signature = collect_state_signature(hwnd);
    // Must come before the comparison: an empty signature equals the initial value of last, and a
    // blank window would count as settled.
    if (signature.empty()) {
      pause(timing::kInvalidWindowPause);
      continue;
    }
    if (signature == last) {
      ++stable;
    } else {
      stable = 0;
      last = signature;
    }
    if (stable >= timing::kSettledAfterMatches) {
      env.log.d("窗口已稳定");
      return true;
    }
    if (now() - last_log >= timing::kProgressEvery) {
      env.log.d("等待窗口中... stable=" + std::to_string(stable) + "/" + std::to_string(timing::kSettledAfterMatches));
      last_log = now();
    }
    pause(timing::kSettlePollPause);
  }
  env.log.d("等待窗口稳定超时");
  return false;
}

// Returns on the first sufficient count, even if the page is still changing. A minimum of 0 is met
// by a failed reading too.
bool wait_controls_ready(const Env& env, Hwnd hwnd, double timeout, int min_controls) {
  env.log.d("等待控件就绪, min_controls=" + std::to_string(min_controls) + ", timeout=" + num(timeout) + "s");
  const platform::Deadline deadline(timeout);
  // No real count is -1, so the first insufficient reading is logged, even a count of 0.
  long last_count = -1;
  double last_log = 0.0;
  while (!deadline.expired()) {
    if (!window_valid(hwnd)) {
      pause(timing::kInvalidWindowPause);
      continue;
    }
    const long count = static_cast<long>(get_controls(hwnd).size());
    if (count >= min_controls) {
      env.log.d("控件已就绪, count=" + std::to_string(count));
      return true;
    }
    if (count != last_count || now() - last_log >= timing::kProgressEvery) {
      env.log.d("等待控件中... count=" + std::to_string(count) + "/" + std::to_string(min_controls));
      last_count = count;
      last_log = now();
    }
    pause(timing::kCountPollPause);
  }
  env.log.d("等待控件就绪超时");
  return false;
}

}  // namespace kx::goodsmemo
