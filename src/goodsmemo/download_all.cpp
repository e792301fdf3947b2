// The download-all path: "下载", "下载保存全部", the confirmation, then one
// archive through Save As, or the batch download when the note exceeds the
// 100 MB archive limit.
#include <exception>

#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/note_flow.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;
namespace uia = platform::uia;

const std::vector<py::Text> kOpenPanel = {py::T("下载")};
const std::vector<py::Text> kDownloadAll = {py::T("下载保存全部")};
const std::vector<py::Text> kConfirm = {py::T("确认下载"), py::T("确定下载")};
// Serves both as the button pressed on the notice and as the text that shows the select page has
// arrived.
const std::vector<py::Text> kChoose = {py::T("选择下载")};
}  // namespace

// An empty result stands for a failed step as well as for an archive without media; the caller
// cannot tell which.
std::vector<fs::path> download_media_files(const Env& env, Hwnd hwnd) {
  if (!click_named_control(env, hwnd, kOpenPanel, t::kOpenPanelWait, t::kOpenPanelTimeout)) return {};
  if (!click_named_control(env, hwnd, kDownloadAll, t::kDownloadAllWait, t::kDownloadAllTimeout)) return {};
  if (!click_named_control(env, hwnd, kConfirm, t::kConfirmAllWait, t::kConfirmAllTimeout)) return {};
  // No grace is passed, so the select page is reported on first sight instead of having to
  // persist.
  const std::string state = state_word(wait_post_confirm_download_state(env, hwnd, t::kPostConfirmTimeout));
  dprint(env, "[GoodsMemoV2] 确认下载后状态: " + state);
  if (state == "over_100m") {
    if (!click_named_control(env, hwnd, kChoose, t::kChooseWait, t::kChooseTimeout)) {
      dprint(env, "[GoodsMemoV2] 点击「选择下载」失败");
      return {};
    }
    // The result can be ignored, because the batch download waits for the same text itself and
    // stops if it is missing.
    wait_target_control(env, hwnd, kChoose, t::kSelectPageTimeout);
    return download_selective_media_batches(env, hwnd);
  }
  if (state == "select_page") return download_selective_media_batches(env, hwnd);
  // A timeout arrives here along with the save dialog, so a slow dialog can still be served.
  const LandedArchive saved = save_and_land(env, hwnd);
  if (!saved.path) return {};
  return extract_zip_file(fs_path(*saved.path), !saved.expected, env.log).media;
}

}  // namespace kx::goodsmemo
