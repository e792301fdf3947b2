/*
 * Drives one album window from its download text to a list of saved files. The entry function
 * finds the window, waits for its content, picks the download text among the page's controls and
 * clicks it, then hands over to a Collector. That object answers save dialogs until the expected
 * count or a time limit is reached, drops paths without a freshly written file, takes the post
 * text from the clipboard, repairs GIF names and closes the album. The order matters, since later
 * steps work on the path list that earlier ones trimmed or renamed.
 */
#include "vendorgallery/harvest.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "deskops/clipboard.hpp"
#include "platform/uia.hpp"
#include "platform/wait.hpp"
#include "vendorgallery/album_windows.hpp"
#include "vendorgallery/download_choice.hpp"
#include "vendorgallery/gif_suffix.hpp"
#include "vendorgallery/log.hpp"
#include "vendorgallery/save_dialog.hpp"
#include "vendorgallery/timings.hpp"

namespace kx::vendorgallery {

namespace kp = kx::platform;
namespace kd = kx::deskops;
namespace fs = std::filesystem;
namespace t = timings;
using kp::Hwnd;

namespace {

fs::path path_of(const Text& text) { return fs::path(kx::py::to_utf8(text)); }
Text text_of(const fs::path& path) { return kx::py::from_utf8(path.string()); }

void close_silently(Hwnd album) {
  try {
    close_vendorgallery_window(album, t::kCloseSearchTimeout);
  } catch (...) {
  }
}

void bring_front(Hwnd album) {
  try {
    kp::current().SetForegroundWindow(album);
  } catch (...) {
  }
}

// Click, else a mouse click at the rectangle's centre. Whether either went.
bool click_download(const DownloadChoice& chosen) {
  // True means only that a click was sent, not that the page reacted. The mouse fallback runs only
  // when the control's own click throws.
  try {
    chosen.control->Click();
    log()("[VendorGallery] 点击'下载'成功");
    kp::pause(t::kAfterClick);
    return true;
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 点击'下载'失败: "), error_text(error)}));
  }
  try {
    auto& p = kp::current();
    // The centre is the integer mean of the edges: x1 = 100 and x2 = 180 put the cursor at 140.
    p.SetCursorPos((chosen.rect.x1 + chosen.rect.x2) / 2, (chosen.rect.y1 + chosen.rect.y2) / 2);
    p.mouse_event(kp::MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    kp::pause(t::kFallbackClickHold);
    p.mouse_event(kp::MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    log()("[VendorGallery] 模拟鼠标点击'下载'成功");
    kp::pause(t::kAfterClick);
    return true;
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 模拟鼠标点击失败: "), error_text(error)}));
    return false;
  }
}

// Written at or after `since` (seconds of the wall clock)?
bool written_since(const fs::path& path, double since) {
  // A missing path, a folder or another non-regular file counts as not written. Nanoseconds are
  // added as a fraction, so 100 s and 500000000 ns compare as 100.5.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const double mtime = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
  return mtime >= since;
}

// The files of one download, in save order.
class Collector {
 public:
  Collector(Hwnd album, long long total, double click_time) : album_(album), total_(total), since_(click_time) {}

  Harvest run() {
    answer_dialogs();
    keep_written_files();
    if (saved_.empty()) {
      log()("[VendorGallery] 点击'下载'但未获取到任何保存路径");
      close_silently(album_);
      return {};
    }
    log()(cat({T("[VendorGallery] 全部保存完成，共 "), num(static_cast<long long>(saved_.size())), T(" 张")}));
    // The post text is read before the general GIF pass because the clipboard's file list is
    // matched against the names the dialogs gave, which that pass may change.
    Harvest result;
    result.text = read_post_text();
    repair_gif_suffixes();
    close_album();
    result.files.reserve(saved_.size());
    for (const auto& s : saved_) result.files.push_back(path_of(s));
    return result;
  }

  // What was saved so far, after a failure: nothing more is clicked.
  Harvest saved_so_far() {
    // The post text stays empty on this path, and the files still have to pass the same freshness
    // check as after a normal run.
    close_silently(album_);
    keep_written_files();
    Harvest result;
    for (const auto& s : saved_) result.files.push_back(path_of(s));
    return result;
  }

 private:
  void answer_dialogs() {
    const double start = kp::now();
    double last_save = start;
    std::set<Text> seen;
    for (;;) {
      // The total limit of 30 s is checked between dialogs, so one already being handled is
      // finished first.
      if (kp::now() - start > t::kDialogLoopTotal) {
        log()("[VendorGallery] 等待保存对话框总超时");
        return;
      }
      // The idle limit applies only once something was saved; before the first save, only the
      // total limit ends the wait.
      if (!saved_.empty() && kp::now() - last_save > t::kDialogLoopIdle) {
        log()("[VendorGallery] 连续一段时间未检测到新对话框，且已保存图片，结束循环");
        return;
      }
      DialogSave save = save_through_dialog(t::kDialogWait);
      if (!save.path || save.path->empty()) {
        kp::pause(t::kDialogLoopPause);
        continue;
      }
      // Updated for a repeated path too, because that dialog also used the clipboard and the later
      // comparison must start from the latest one.
      last_sequence_ = save.clipboard_sequence;
      // A repeated path neither counts towards the total nor restarts the idle timer.
      if (seen.insert(*save.path).second) {
        saved_.push_back(*save.path);
        log()(cat({T("[VendorGallery] 保存成功: "), *save.path}));
        last_save = kp::now();
      } else {
        log()(cat({T("[VendorGallery] 路径已存在(跳过): "), *save.path}));
      }
      // With total_ at 3, the third distinct path ends the loop at once, without waiting out the
      // idle time.
      if (static_cast<long long>(saved_.size()) >= total_) {
        log()(cat({T("[VendorGallery] 已达到预计张数 "), num(total_), T("，停止等待")}));
        return;
      }
    }
  }

  // Only files that exist and were written since the click count: a path
  // whose save never happened, or an older file of that name, is dropped.
  void keep_written_files() {
    // Gives slow writes up to 5 s to land. The outcome of the wait is not used: the loop below
    // tests each path again, so one late file does not cost the others. With no paths the
    // condition holds immediately.
    kp::poll_until(t::kSavedFileWait, t::kSavedFilePoll, [&] {
      return std::all_of(saved_.begin(), saved_.end(), [&](const Text& s) { return written_since(path_of(s), since_); });
    });
    std::vector<Text> kept;
    for (const auto& s : saved_) {
      if (written_since(path_of(s), since_)) {
        kept.push_back(s);
      } else {
        log()(cat({T("[VendorGallery] 文件不存在或不是本次下载写入，忽略: "), s}));
      }
    }
    saved_ = std::move(kept);
  }

  Text read_post_text() {
    kp::pause(t::kBeforeClipboard);
    Text text;
    try {
      // An unchanged sequence number means nothing was put on the clipboard since just before the
      // last Save, so its content is not this post's text and must not be returned as such.
      if (kp::current().GetClipboardSequenceNumber() == last_sequence_) {
        log()("[VendorGallery] 剪贴板自最后一个保存对话框后未变化，不取文本与文件列表");
        return text;
      }
      kd::OpenClipboard open;
      // Stored before the file list is handled, so a failure in that step still returns the text.
      text = kd::clipboard_text_open().value_or(Text());
      repair_dropped_files();
      open.close();
      log()(cat({T("[VendorGallery] 获取到剪贴板文本: "), kx::py::slice_to(text, limits::kPostTextPreview),
                 T("...")}));
    } catch (const std::exception& error) {
      log()(cat({T("[VendorGallery] 获取剪贴板文本失败: "), error_text(error)}));
    }
    return text;
  }

  // Dropped files of the clipboard that this download saved.
  void repair_dropped_files() {
    // Relies on read_post_text holding the clipboard open during the call.
    auto& p = kp::current();
    if (!p.IsClipboardFormatAvailable(kp::CF_HDROP)) return;
    auto files = p.GetClipboardFiles();
    if (!files) return;
    for (const auto& dropped : *files) {
      // Paths are compared as exact text, and files this download did not save are never renamed.
      auto entry = std::find(saved_.begin(), saved_.end(), dropped);
      if (entry == saved_.end()) continue;
      try {
        const fs::path old_path = path_of(dropped);
        if (!fs::exists(old_path) || !wants_gif_suffix(old_path)) continue;
        const fs::path new_path = move_to_gif_name(old_path);
        log()(cat({T("[VendorGallery] 修正GIF后缀: "), dropped, T(" -> "), text_of(new_path)}));
        *entry = text_of(new_path);
      } catch (const std::exception& error) {
        log()(cat({T("[VendorGallery] 检查GIF头失败: "), error_text(error)}));
      }
    }
  }

  // Covers saved files the clipboard list did not name. An entry changes only after its move
  // succeeded, so a failed rename leaves the old path in the result.
  void repair_gif_suffixes() {
    for (auto& entry : saved_) {
      const fs::path old_path = path_of(entry);
      bool wants = false;
      try {
        wants = fs::exists(old_path) && wants_gif_suffix(old_path);
      } catch (const std::exception&) {
        continue;  // unreadable: passed over
      }
      if (!wants) continue;
      try {
        entry = text_of(move_to_gif_name(old_path));
        log()(cat({T("[VendorGallery] 修正已保存文件GIF后缀: "), entry}));
      } catch (const std::exception& error) {
        log()(cat({T("[VendorGallery] 重命名失败: "), error_text(error)}));
      }
    }
  }

  void close_album() {
    log()("[VendorGallery] 准备关闭小程序窗口...");
    try {
      close_vendorgallery_window(album_, t::kCloseSearchTimeout);
      log()("[VendorGallery] 已尝试关闭微商相册窗口");
    } catch (const std::exception& error) {
      log()(cat({T("[VendorGallery] 关闭小程序窗口失败: "), error_text(error)}));
    }
  }

  Hwnd album_;
  long long total_;
  // Taken just before the download click; older files are rejected against it.
  double since_;
  std::vector<Text> saved_;
  // Clipboard sequence number from just before the Save of the last dialog that gave a path.
  std::int64_t last_sequence_ = -1;
};

std::vector<kp::uia::ControlPtr> page_controls(Hwnd album) {
  auto root = kp::uia::automation().ControlFromHandle(album);
  if (!root) throw kp::PlatformError("no control for the album window");
  return root->FindAll();
}

}  // namespace

Harvest process_vendorgallery_miniapp(const HarvestHooks& hooks) {
  const Hwnd album = search_vendorgallery_hwnd(t::kSearchTimeout);
  if (!album) return {};
  bring_front(album);
  if (!hooks.wait_for_content_load(album, t::kContentLoadTimeout)) {
    log()("[VendorGallery] 页面加载检测超时，继续尝试处理页面内容...");
    // A load timeout is not fatal: the page gets another 0.8 s and is then searched as it stands.
    kp::pause(t::kAfterContentTimeout);
  }
  try {
    if (kp::current().SetForegroundWindow(album)) kp::pause(t::kAfterForeground);
  } catch (...) {
  }
  std::vector<kp::uia::ControlPtr> controls;
  try {
    controls = page_controls(album);
  } catch (const std::exception&) {
    return {};
  }
  const auto chosen = choose_download(read_text_items(controls));
  if (!chosen) {
    log()("[VendorGallery] 未找到'下载'按钮");
    close_silently(album);
    return {};
  }
  // Must be read before the click, or a file written quickly could look older than the download.
  const double click_time = kp::now();
  if (!click_download(*chosen)) {
    close_silently(album);
    return {};
  }
  Collector collector(album, chosen->total_count, click_time);
  try {
    return collector.run();
  } catch (const std::exception& error) {
    log()(cat({T("[VendorGallery] 保存过程失败: "), error_text(error)}));
    // An error midway still returns the files already on disk.
    return collector.saved_so_far();
  }
}

}  // namespace kx::vendorgallery
