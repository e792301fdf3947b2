/*
 * Polls the window's signature text until it has repeated often enough in a row, and reports
 * whether that happened before the deadline.
 */
#include "goodsmemo/page_signature.hpp"

#include <string>

#include "goodsmemo/controls.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

bool wait_for_content_load(platform::Hwnd hwnd, double timeout, int stable_checks, const Trace& trace,
                           const ContentLoadStyle& style) {
  namespace t = timing;
  trace(style.tag + "等待小程序内容加载...");
  const platform::Deadline deadline(timeout);
  Text last_state;
  int stable_counter = 0;
  // A timeout of zero or less skips the loop and answers false without reading the page.
  while (timeout > 0 && !deadline.expired()) {
    try {
      platform::current().SetForegroundWindow(hwnd);
    } catch (const std::exception&) {
    }
    const Text current_state = collect_state_signature(hwnd);
    // An empty reading leaves both the last state and the counter alone, so a brief blank neither
    // counts as stable nor starts the count again.
    if (current_state.empty()) {
      trace(style.tag + "页面为空，等待内容出现...");
      platform::pause(t::kContentPoll);
      continue;
    }
    // The first non-empty reading counts as a change, so `stable_checks` = 3 takes four equal
    // readings.
    if (current_state != last_state) {
      if (style.note_changes) trace(style.tag + "检测到页面内容变化，重置稳定计数器");
      last_state = current_state;
      stable_counter = 0;
    } else {
      ++stable_counter;
      trace(style.tag + "页面内容稳定 (" + std::to_string(stable_counter) + "/" + std::to_string(stable_checks) + ")");
    }
    if (stable_counter >= stable_checks) {
      trace(style.tag + style.settled_line);
      // The settle pause comes on top of the timeout; the deadline is not checked again.
      platform::pause(style.settle);
      return true;
    }
    platform::pause(t::kContentPoll);
  }
  trace(style.tag + "等待内容加载超时");
  return false;
}

}  // namespace kx::goodsmemo
