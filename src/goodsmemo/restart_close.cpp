/*
 * Clears a restart prompt by polling for it and clicking its confirm text, and closes a window by
 * posting a message and watching the handle go. For the prompt, restart_prompt_pass takes one look
 * and reports a Pass, which the loop in handle_restart_update_dialog turns into a pause or the
 * end. The closing step checks the window's identity before it posts anything. Both entries treat
 * platform exceptions as an ordinary outcome and do not pass them on from those calls.
 */
#include "goodsmemo/restart_close.hpp"

#include <algorithm>
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;
namespace uia = platform::uia;

const py::Text kPromptText = py::T("新版本已经准备好，是否重启应用？");
const py::Text kConfirmText = py::T("确定");

// What one look at the window found. Each outcome has its own pause in the loop, and Absent also
// covers a search that threw.
enum class Pass { NoWindow, Absent, Clicked, Unclicked };

// False covers both a missing text and a failed click, and sends the caller on to
// click_button_in_group.
bool click_direct_button(const Env& env, const ControlPtr& root, const PromptStyle& style) {
  try {
    ControlPtr button = root->Find(uia::TextControl, kConfirmText, t::kPromptSearchDepth);
    if (!button->Exists(0)) return false;
    button->Click();
    dprint(env, style.clicked_line);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool click_button_in_group(const Env& env, const ControlPtr& root, const PromptStyle& style) {
  try {
    uia::Search group_search;
    group_search.control_type = uia::GroupControl;
    group_search.search_depth = t::kPromptSearchDepth;
    // The index counts from 1, so this is the first group within the search depth.
    group_search.found_index = 1;
    ControlPtr group = root->Find(group_search);
    uia::Search text_search;
    text_search.control_type = uia::TextControl;
    text_search.name = kConfirmText;
    ControlPtr button = group->Find(text_search);
    if (!button->Exists(0)) return false;
    // The click goes to the control around the text, because this route is reached only after
    // clicking the text directly did not work.
    ControlPtr parent = button->GetParentControl();
    if (!parent) return false;
    parent->Click();
    dprint(env, style.clicked_parent_line);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Pass restart_prompt_pass(const Env& env, Hwnd hwnd, const PromptStyle& style) {
  ControlPtr root;
  try {
    root = uia::automation().ControlFromHandle(hwnd);
  } catch (const std::exception&) {
  }
  if (!root) return Pass::NoWindow;
  try {
    // The prompt's own wording must be present first; a "确定" elsewhere on the page is not enough
    // to click.
    if (!root->Find(uia::TextControl, kPromptText, t::kPromptSearchDepth)->Exists(0)) return Pass::Absent;
  } catch (const std::exception&) {
    return Pass::Absent;
  }
  // The order matters: the group is tried only when the direct click fails, so one pass does not
  // click twice after a success.
  if (click_direct_button(env, root, style) || click_button_in_group(env, root, style)) return Pass::Clicked;
  return Pass::Unclicked;
}

}  // namespace

bool handle_restart_update_dialog(const Env& env, Hwnd hwnd, double timeout, const PromptStyle& style) {
  const platform::Deadline deadline(timeout);
  // A timeout of zero or less never looks at the window. False at the end does not tell a prompt
  // that never showed from one that could not be clicked.
  while (timeout > 0 && !deadline.expired()) {
    switch (restart_prompt_pass(env, hwnd, style)) {
      case Pass::NoWindow: platform::pause(t::kPromptNoWindowPause); break;
      case Pass::Absent: platform::pause(t::kPromptAbsentPause); break;
      case Pass::Unclicked: platform::pause(t::kPromptUnclickedPause); break;
      case Pass::Clicked: platform::pause(t::kPromptAfterClick); return true;
    }
  }
  return false;
}

void close_miniapp_window(const Env& env, Hwnd hwnd, double timeout, const CloseStyle& style) {
  const auto log = [&](const std::string& body) { dprint(env, style.tag + body); };
  log("准备关闭小程序窗口...");
  if (hwnd == 0) {
    // The search has its own cap. The wait for closing further down starts a new deadline with the
    // full `timeout`, so the two times add up.
    const double limit = std::min(timeout, t::kCloseSearchCap);
    hwnd = style.search ? style.search(limit) : search_miniapp_hwnd(env, limit);
  }
  if (hwnd == 0) {
    log("未找到需关闭的小程序窗口");
    return;
  }
  try {
    // Window handles can be reused after a window is gone, so the identity is tested right before
    // WM_CLOSE. A test that throws counts as a reason to leave the window alone.
    if (!(style.matches ? style.matches(hwnd) : miniapp_window_matches(hwnd))) {
      log(style.mismatch_line);
      return;
    }
  } catch (const std::exception&) {
    return;
  }
  platform::Platform& desk = platform::current();
  try {
    // Posting returns before the window has reacted, hence the polling below. A failed post does
    // not end the function, as the window may still disappear within the timeout.
    desk.PostMessage(hwnd, platform::WM_CLOSE, 0, 0);
  } catch (const std::exception& e) {
    if (style.log_post_failure) log(std::string("PostMessage(WM_CLOSE) 失败: ") + e.what());
  }
  const platform::Deadline deadline(timeout);
  while (!deadline.expired()) {
    try {
      if (!desk.IsWindow(hwnd)) {
        log("小程序窗口已关闭");
        return;
      }
    } catch (const std::exception&) {
      // If the handle cannot be queried, the wait ends without claiming that the window closed.
      return;
    }
    platform::pause(t::kClosePoll);
  }
  log(style.timeout_line);
}

}  // namespace kx::goodsmemo
