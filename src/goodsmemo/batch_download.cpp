// The selective batch download of notes over the 100 MB archive limit: a
// long press into multi-select, then batches of up to 20 ticked photos,
// each downloaded as one archive and cleared, and back to the note.
#include <algorithm>
#include <exception>

#include "goodsmemo/flow_settings.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/note_flow.hpp"
#include "goodsmemo/select_picker.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;

const std::vector<py::Text> kSelectHeader = {py::T("选择下载")};
const std::vector<py::Text> kSaveButton = {py::T("下载保存")};
const std::vector<py::Text> kClearButton = {py::T("清空选择")};

std::string flag(bool b) { return b ? "True" : "False"; }
std::string num(long long v) { return std::to_string(v); }

std::string rect_text(const ControlPtr& ctrl) {
  try {
    return rect_bare_text(ctrl->BoundingRectangle());
  } catch (const std::exception&) {
    return "(?)";  // the thumbnail went away; the long press reports it
  }
}

class BatchDownload {
 public:
  BatchDownload(const Env& env, Hwnd hwnd) : env_(env), hwnd_(hwnd) {}
  std::vector<fs::path> run();

 private:
  void snapshot(const std::string& step) { debug_dump_select_page_controls(env_, hwnd_, step, list_); }
  void read() { list_ = get_controls_safe(env_, hwnd_, 3); }
  int footer_photos() const { return parse_selection_count_from_ui(env_, hwnd_, list_).first; }
  bool enter_page();
  bool enter_multi_select();
  enum class Saved { Got, Lost, NoButton };
  Saved save_batch(const py::Text& label);
  bool clear_selection();

  const Env& env_;
  Hwnd hwnd_;
  Controls list_;
  std::vector<fs::path> result_;
  int pass_ = 0;
};

// Dismiss the notice if it is still up, wait for the page.
bool BatchDownload::enter_page() {
  read();
  snapshot("00-进入页面");
  if (dismiss_100m_limit_dialog(env_, hwnd_)) {
    sprint(env_, "[Select] 已关闭100M限制弹窗，等待界面稳定");
    platform::pause(t::kAfterNoticePause);
    read();
    snapshot("01-关闭弹窗后");
  }
  if (wait_target_control(env_, hwnd_, kSelectHeader, t::kSelectPageTimeout).empty()) {
    sprint(env_, "[Select] 选择下载页未就绪，终止");
    read();
    snapshot("00-页面未就绪");
    return false;
  }
  return true;
}

// A long press on the first photo, tried twice at most.
bool BatchDownload::enter_multi_select() {
  focus_select_page(env_, hwnd_);
  bool entered = false;
  Controls thumbs = collect_select_page_media_images(env_, hwnd_, list_);
  if (!thumbs.empty()) {
    sprint(env_, "[Select] 首张素材 Rect=" + rect_text(thumbs.front()) + " 将在中心长按3秒");
    const bool pressed = long_press_control(env_, *thumbs.front(), hwnd_, std::nullopt);
    sprint(env_, "[Select] 首张素材长按结果=" + flag(pressed));
    entered = true;
    platform::pause(t::kAfterLongPress);
    read();
  } else {
    sprint(env_, "[Select] 警告: 进入后未识别到素材缩略图，无法长按");
  }
  snapshot("02-首张长按后");
  if (!entered) {
    read();
    thumbs = collect_select_page_media_images(env_, hwnd_, list_);
    if (!thumbs.empty()) {
      sprint(env_, "[Select] 补试：对首张图片长按进入多选");
      entered = long_press_control(env_, *thumbs.front(), hwnd_, std::nullopt);
      platform::pause(t::kAfterLongPress);
      read();
      snapshot("02b-补试长按后");
    }
  }
  if (!entered) sprint(env_, "[Select] 未进入多选模式，终止");
  return entered;
}

// "下载保存", the confirmation and Save As, unpacked. A
// batch that brings no archive or no media is tried once more with its
// ticks in place.
BatchDownload::Saved BatchDownload::save_batch(const py::Text& label) {
  const std::string n = num(pass_);
  for (int attempt = 0; attempt <= t::kLostBatchRetries; ++attempt) {
    if (attempt > 0) sprint(env_, "[Select] 第" + n + "批重试一次下载保存");
    if (!click_named_control(env_, hwnd_, kSaveButton, t::kSaveButtonWait, t::kSaveButtonTimeout)) {
      sprint(env_, "[Select] 点击「下载保存」失败，终止");
      read();
      snapshot("05-下载保存失败 batch=" + n);
      return Saved::NoButton;
    }
    read();
    snapshot("06-已点下载保存 batch=" + n);
    const LandedArchive saved = confirm_and_land(env_, hwnd_, py::to_utf8(label));
    if (!saved.path) {
      sprint(env_, "[Select] 第" + n + "批 zip 未获取");
      continue;
    }
    const Extraction unpacked = extract_zip_file(fs_path(*saved.path), !saved.expected, env_.log);
    if (unpacked.media.empty()) continue;
    result_.insert(result_.end(), unpacked.media.begin(), unpacked.media.end());
    sprint(env_, "[Select] 第" + n + "批解压 " + num(unpacked.media.size()) + " 个，累计 " + num(result_.size()));
    return Saved::Got;
  }
  sprint(env_, "[Select] 第" + n + "批两次均未获取，结束分批");
  return Saved::Lost;
}

// "清空选择", once more when the footer still shows ticks;
// whether the page shows none afterwards.
bool BatchDownload::clear_selection() {
  const std::string n = num(pass_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    click_named_control(env_, hwnd_, kClearButton, t::kClearWait, t::kClearTimeout);
    read();
    if (footer_photos() <= 0) {
      snapshot("07-清空选择后 batch=" + n);
      return true;
    }
    sprint(env_, "[Select] 清空后仍有 " + num(footer_photos()) + " 张勾选");
  }
  snapshot("07-清空选择后 batch=" + n);
  sprint(env_, "[Select] 清空选择无效，结束分批");
  return false;
}

std::vector<fs::path> BatchDownload::run() {
  sprint(env_, "[Select] ========== 进入选择下载分批流程 ==========");
  if (!enter_page() || !enter_multi_select()) return result_;
  std::optional<LastPhoto> last;
  const std::string size = num(SELECT_DOWNLOAD_BATCH_SIZE);
  for (;;) {
    ++pass_;
    const std::string n = num(pass_);
    const py::Text label = py::T("batch") + py::from_int(pass_);
    read();
    const int before = footer_photos();
    sprint(env_, "[Select] ===== 第 " + n + " 批：满" + size + "保存，不足" + size + "即最后一批 =====");
    const BatchOutcome batch = accumulate_selection_for_batch(env_, hwnd_, SELECT_DOWNLOAD_BATCH_SIZE, label, last);
    read();
    const int after = footer_photos();
    const int count = std::max(batch.ticked, after - before);
    snapshot("03-第" + n + "批勾选完成 本批" + num(count) + "张 界面图" + num(after) + " list_end=" + flag(batch.list_ended));
    if (batch.last) last = batch.last;
    if (after <= 0) {
      if (batch.list_ended) {
        sprint(env_, "[Select] 列表已滚完且无选中，结束");
        break;
      }
      scroll_select_page_step(env_, hwnd_, "down", std::nullopt, std::nullopt);
      continue;
    }
    sprint(env_, "[Select] 第" + n + "批：本批" + num(count) + "张，下载保存");
    if (save_batch(label) != Saved::Got) break;
    if (!clear_selection()) break;
    if (batch.list_ended || count < SELECT_DOWNLOAD_BATCH_SIZE) {
      sprint(env_, "[Select] 本批" + num(count) + "张" + (batch.list_ended ? "，列表已滚完" : "") + "，结束全部分批");
      break;
    }
    // The next batch starts right after this batch's last photo, on the
    // screen in view: no blind scroll that would bring ticked-and-cleared
    // photos back under the walk.
  }
  sprint(env_, "[Select] 主循环结束");
  sprint(env_, "[Select] 分批下载完成，媒体共 " + num(result_.size()) + " 个");
  debug_dump_select_page_controls(env_, hwnd_, "11-点击返回前", std::nullopt);
  click_select_page_back(env_, hwnd_);
  platform::pause(t::kAfterBack);
  wait_window_ready(env_, hwnd_, t::kBackReadyTimeout);
  sprint(env_, "[Select] ========== 选择下载流程结束 ==========");
  return result_;
}

}  // namespace

std::vector<fs::path> download_selective_media_batches(const Env& env, Hwnd hwnd) { return BatchDownload(env, hwnd).run(); }

}  // namespace kx::goodsmemo
