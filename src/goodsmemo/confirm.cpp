/*
 * Carries a download from the confirmation button to an archive on disk. After the press it polls
 * the desktop and the page to classify what followed, then gives up, presses once more or goes on
 * to the Save As dialog. There the proposed file name is read through the clipboard, joined with
 * the dialog's folder into an expected path, and the landing wait takes over once the save button
 * is pressed. Everything works on live windows, so each step looks at the screen again instead of
 * relying on an earlier reading.
 */
#include "goodsmemo/confirm.hpp"

#include "common/pysem/format.hpp"
#include "goodsmemo/clipboard.hpp"
#include "goodsmemo/landing.hpp"
#include "goodsmemo/named_click.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/select_frame.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/timings.hpp"
#include "goodsmemo/window_search.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;
namespace pf = kx::platform;
namespace uia = kx::platform::uia;
using pf::now;
using pf::pause;

namespace {

// The notice's own button sits in the lower part of the page.
constexpr int kNoticeButtonMinTop = 500;

const Names& confirm_names() {
  static const Names names = {U"确认下载", U"确定下载"};
  return names;
}

// One fragment is enough. The first is a general heading that other notices may share, so a match
// alone does not prove the size limit.
bool notice_text(TextView name) {
  return py::contains(name, U"温馨提示") || py::contains(name, U"100M") || py::contains(name, U"无法生成压缩包");
}

// A failed query counts as gone; the answer only chooses a log line.
bool window_alive(Hwnd hwnd) {
  try {
    return pf::current().IsWindow(hwnd);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// These words are more than log text: download_media_files compares them to pick its path, so
// changing one changes the flow. Timeout shares the final return.
const char* state_word(PostConfirmState state) {
  switch (state) {
    case PostConfirmState::SaveDialog: return "save_dialog";
    case PostConfirmState::Over100m: return "over_100m";
    case PostConfirmState::SelectPage: return "select_page";
    case PostConfirmState::Timeout: break;
  }
  return "timeout";
}

// True means the button was pressed, not that the notice was seen to close. False covers no
// notice, no matching button and an error alike.
bool dismiss_100m_limit_dialog(const Env& env, Hwnd hwnd) {
  try {
    const Controls controls = get_controls_safe(env, hwnd, timing::kFindAllRetries);
    bool shown = false;
    for (const auto& c : controls) {
      try {
        // A control can vanish between the listing and this read; then only that control is
        // skipped.
        shown = shown || notice_text(py::strip(name_of(*c)));
      } catch (const std::exception&) {
      }
    }
    if (!shown) return false;
    env.log.s("检测到100M限制提示弹窗");
    const int window_top = miniapp_window_rect(hwnd).y1;
    for (const auto& c : controls) {
      try {
        const int type = c->ControlType();
        if (type != uia::TextControl && type != uia::ButtonControl) continue;
        if (normalize_text(name_of(*c)) != U"选择下载") continue;
        const IRect r = c->BoundingRectangle();
        // The select page carries the same caption as its heading, so height tells the two apart.
        // It is taken relative to the window: with the window top at 100, a caption at 560 gives
        // 460 and is passed over, one at 640 gives 540 and is pressed.
        if (r.y1 - window_top < kNoticeButtonMinTop) continue;
        env.log.s("点击弹窗上的「选择下载」按钮 Rect=" + rect_bare_text(r));
        c->Click();
        pause(timing::kDismissNoticePause);
        return true;
      } catch (const std::exception&) {
      }
    }
    env.log.s("警告：检测到弹窗但未找到「选择下载」按钮");
    return false;
  } catch (const std::exception& e) {
    env.log.s(std::string("关闭100M弹窗失败: ") + e.what());
    return false;
  }
}

PostConfirmState wait_post_confirm_download_state(const Env& env, Hwnd hwnd, double timeout,
                                                  double select_page_grace) {
  const platform::Deadline deadline(timeout);
  bool on_select_page = false;
  double select_page_since = 0.0;
  while (!deadline.expired()) {
    // The order sets the priority: a dialog or notice wins even if the select page would be
    // recognised in the same round.
    if (peek_save_file_dialog() != 0) return PostConfirmState::SaveDialog;
    if (has_over_100m_limit_dialog(hwnd)) return PostConfirmState::Over100m;
    if (is_select_download_page(env, hwnd)) {
      // The grace period needs an unbroken run of sightings. With a grace of 2 s, a page seen at
      // 10.0, missed at 11.5 and seen again at 12.0 is reported no sooner than 14.0.
      if (!on_select_page) select_page_since = now();
      on_select_page = true;
      if (now() - select_page_since >= select_page_grace) return PostConfirmState::SelectPage;
    } else {
      on_select_page = false;
    }
    pause(timing::kClassifyPollPause);
  }
  // A page still showing when time runs out is reported even with its grace unfinished, which lets
  // the caller retry the confirmation.
  return on_select_page ? PostConfirmState::SelectPage : PostConfirmState::Timeout;
}

std::optional<std::string> save_zip_from_dialog(const Env& env, Hwnd hwnd, std::optional<std::string>* expected_path) {
  env.log.s("等待系统「另存为」对话框…");
  const Hwnd dialog = wait_save_file_dialog(env, timing::kSaveDialogTimeout);
  env.log.s("保存对话框 hwnd=" + (dialog != 0 ? hex_handle(dialog) : std::string("None")));
  if (dialog == 0) return std::nullopt;
  try {
    pf::current().SetForegroundWindow(dialog);
  } catch (const std::exception&) {
  }
  const std::string folder = extract_dialog_dir(env, dialog);
  // The keystroke goes to whatever has the focus, hence the dialog is brought forward before this.
  // Emptying the clipboard first means a copy that did not work yields an empty name, not a stale
  // one.
  clear_clipboard_text();
  send_ctrl_c();
  pause(timing::kCopyToReadPause);
  const Text name = read_clipboard_text();
  const auto expected = resolve_saved_zip_path(env, py::from_utf8(folder), name);
  env.log.s("保存目录=" + py::repr_str(py::from_utf8(folder)) + " 文件名=" + py::repr_str(name) +
            " 预期路径=" + expected.value_or("None"));
  // Handed over before the press, so the caller has it even if saving fails later. It stays
  // untouched when no dialog appeared.
  if (expected_path != nullptr) *expected_path = expected;
  // Taken before the press, so that an archive written at once is not older than this mark.
  const double save_time = now();
  if (!click_save_button(dialog)) {
    env.log.s("点击保存按钮失败");
    return std::nullopt;
  }
  pause(timing::kAfterSavePress);
  if (hwnd != 0) {
    if (window_alive(hwnd)) {
      env.log.s("点击保存后小程序仍存活 hwnd=" + hex_handle(hwnd));
    } else {
      env.log.s("点击保存后小程序窗口已消失（通常为微信自身行为；脚本不会在落盘等待期间关闭小程序）");
    }
  }
  env.log.s("已点击保存，等待 zip 落盘…");
  return wait_saved_zip_ready(env, LandingRequest{expected, py::from_utf8(folder), save_time, hwnd, std::nullopt});
}

std::optional<std::string> confirm_miniapp_download_then_save(const Env& env, Hwnd hwnd, const std::string& label,
                                                              double select_page_grace,
                                                              std::optional<std::string>* expected_path) {
  env.log.s("点击「确认下载」" + (label.empty() ? std::string() : " " + label));
  // A missing button does not end the attempt, since the dialog may already be open; the
  // classification below decides.
  if (!click_named_control(env, hwnd, confirm_names(), timing::kConfirmWaitAfter, timing::kConfirmTimeout)) {
    env.log.s("未找到「确认下载」，继续探测保存框…");
  }
  PostConfirmState state = wait_post_confirm_download_state(env, hwnd, timing::kClassifyTimeout, select_page_grace);
  env.log.s(std::string("确认下载后状态: ") + state_word(state));
  if (state == PostConfirmState::Over100m) {
    dismiss_100m_limit_dialog(env, hwnd);
    env.log.s("出现100M限制，本批保存中止");
    return std::nullopt;
  }
  // The dialog is looked for again because it may have opened since the classification, and a
  // second confirmation is pressed only without it.
  if (state == PostConfirmState::SelectPage && peek_save_file_dialog() == 0) {
    env.log.s("仍在选择页，重试「确认下载」一次");
    click_named_control(env, hwnd, confirm_names(), timing::kConfirmWaitAfter, timing::kRetryConfirmTimeout);
    state = wait_post_confirm_download_state(env, hwnd, timing::kRetryClassifyTimeout, select_page_grace);
    env.log.s(std::string("重试后状态: ") + state_word(state));
    if (state == PostConfirmState::SelectPage && peek_save_file_dialog() == 0) {
      env.log.s("仍未出现保存框，放弃本批 zip");
      return std::nullopt;
    }
  }
  // A timeout also ends up here, which gives a late dialog one more wait.
  return save_zip_from_dialog(env, hwnd, expected_path);
}

}  // namespace kx::goodsmemo
