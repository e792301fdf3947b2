// The download-all path: "下载", "下载保存全部", the confirmation, then one
// archive through Save As, or the batch download when the note exceeds the
// 100 MB archive limit; and dismissing the size-limit notice.
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/note_flow.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = flow_timings;
namespace uia = platform::uia;

const std::vector<py::Text> kOpenPanel = {py::T("下载")};
const std::vector<py::Text> kDownloadAll = {py::T("下载保存全部")};
const std::vector<py::Text> kConfirm = {py::T("确认下载"), py::T("确定下载")};
const std::vector<py::Text> kChoose = {py::T("选择下载")};
const std::vector<py::Text> kNoticeWords = {py::T("温馨提示"), py::T("100M"), py::T("无法生成压缩包")};

bool names_notice(const ControlPtr& ctrl) {
  const py::Text name = py::strip(ctrl->Name().value_or(py::Text()));
  for (const py::Text& word : kNoticeWords) {
    if (py::contains(name, word)) return true;
  }
  return false;
}

bool notice_shown(const Controls& controls) {
  for (const ControlPtr& ctrl : controls) {
    try {
      if (names_notice(ctrl)) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

// Clicks the notice's "选择下载": a text or button in the window's lower
// part (at least 500 px below the window's top).
bool click_notice_button(Hwnd hwnd, const Controls& controls) {
  const int window_top = miniapp_window_rect(hwnd).y1;
  for (const ControlPtr& ctrl : controls) {
    try {
      const int type = ctrl->ControlType();
      if (type != uia::TextControl && type != uia::ButtonControl) continue;
      if (normalize_text(ctrl->Name()) != py::T("选择下载")) continue;
      const IRect r = ctrl->BoundingRectangle();
      if (r.y1 - window_top < t::kNoticeButtonMinTop) continue;
      sprint("[Select] 点击弹窗上的「选择下载」按钮 Rect=(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," +
             std::to_string(r.x2) + "," + std::to_string(r.y2) + ")");
      ctrl->Click();
      platform::pause(t::kNoticeAfterClick);
      return true;
    } catch (const std::exception&) {
      continue;
    }
  }
  return false;
}

}  // namespace

bool dismiss_100m_limit_dialog(Hwnd hwnd) {
  try {
    const Controls controls = get_controls_safe(hwnd);
    if (!notice_shown(controls)) return false;
    sprint("[Select] 检测到100M限制提示弹窗");
    if (click_notice_button(hwnd, controls)) return true;
    sprint("[Select] 警告：检测到弹窗但未找到「选择下载」按钮");
    return false;
  } catch (const std::exception& e) {
    sprint(std::string("[Select] 关闭100M弹窗失败: ") + e.what());
    return false;
  }
}

std::vector<fs::path> download_media_files(Hwnd hwnd) {
  const double begin_ts = platform::current().time();
  if (!click_named_control(hwnd, kOpenPanel, t::kOpenPanelWait, t::kOpenPanelTimeout)) return {};
  if (!click_named_control(hwnd, kDownloadAll, t::kDownloadAllWait, t::kDownloadAllTimeout)) return {};
  if (!click_named_control(hwnd, kConfirm, t::kConfirmWait, t::kConfirmTimeout)) return {};
  const std::string state = wait_post_confirm_download_state(hwnd, t::kPostConfirmTimeout);
  dprint("[GoodsMemoV2] 确认下载后状态: " + state);
  if (state == "over_100m") {
    if (!click_named_control(hwnd, kChoose, t::kChooseWait, t::kChooseTimeout)) {
      dprint("[GoodsMemoV2] 点击「选择下载」失败");
      return {};
    }
    wait_target_control(hwnd, kChoose, t::kSelectPageTimeout);
    return download_selective_media_batches(hwnd);
  }
  if (state == "select_page") return download_selective_media_batches(hwnd);
  const SavedArchive saved = save_zip_from_dialog(begin_ts, false, hwnd);
  if (!saved.path) return {};
  return extract_zip_file(saved.path, !saved.expected, dprint).media;
}

}  // namespace kx::goodsmemo
