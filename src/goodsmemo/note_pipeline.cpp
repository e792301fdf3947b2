// The note entry: find the window, let the page settle, read its order,
// download its media, and fill the order's slots with the files.
#include <exception>

#include "common/pysem/format.hpp"
#include "goodsmemo/flow_timings.hpp"
#include "goodsmemo/note_flow.hpp"
#include "goodsmemo/page_signature.hpp"
#include "goodsmemo/restart_close.hpp"

namespace kx::goodsmemo {

namespace {

namespace t = timing;
// Cuts only the logged text; the record itself keeps the whole paragraph.
constexpr std::size_t kListedTextChars = 30;

// Goes through u8string so that the bytes are UTF-8 whatever narrow encoding the platform uses.
// The copy is needed because a u8string does not convert to std::string.
std::string utf8_name(const fs::path& p) {
  const std::u8string s = p.filename().u8string();
  return std::string(s.begin(), s.end());
}

void list_content(const Env& env, const MiniappRecord& record) {
  for (std::size_t i = 0; i < record.content.size(); ++i) {
    const MiniappRecord::Element& e = record.content[i];
    const std::string number = "  [" + std::to_string(i) + "] ";
    if (e.is_path) {
      dprint(env, number + "[Media] " + utf8_name(e.path));
    } else {
      dprint(env, number + "[Text] " + py::to_utf8(e.text.substr(0, kListedTextChars)) + "...");
    }
  }
}

}  // namespace

// Pictures and videos have separate cursors, so each file goes to the next slot of its own kind. A
// slot with no file left is dropped, and files beyond the last slot are left out. For example, the
// order text, image, video, image with pictures [p1] and videos [v1] gives text, p1, v1.
MiniappRecord build_record(const PageOrder& order, const std::vector<fs::path>& pictures,
                           const std::vector<fs::path>& videos) {
  MiniappRecord record;
  std::size_t next_picture = 0, next_video = 0;
  // Enters a file in both lists, so `images` holds the videos too and stays in the same order as
  // `content`.
  auto place = [&record](const fs::path& file) {
    record.content.push_back({true, {}, file});
    record.images.push_back(file);
  };
  for (const PageItem& item : order) {
    if (item.kind == "text") {
      const py::Text text = py::strip(item.value.value_or(py::Text()));
      // A paragraph that is blank after trimming leaves no element at all.
      if (text.empty()) continue;
      record.content.push_back({false, text, {}});
      record.texts.push_back(text);
    } else if (item.kind == "image" && next_picture < pictures.size()) {
      place(pictures[next_picture++]);
    } else if (item.kind == "video" && next_video < videos.size()) {
      place(videos[next_video++]);
    }
  }
  return record;
}

MiniappRecord process_goodsmemo_miniapp(const Env& env, const PageFilters& filters) {
  dprint(env, "[GoodsMemoV2] 开始处理商品笔记");
  filters.forget_authors();
  const Hwnd hwnd = search_miniapp_hwnd(env, t::kSearchTimeout);
  if (hwnd == 0) return {};
  // A failure at the prompt is swallowed, since the page may still be readable without it.
  try {
    handle_restart_update_dialog(env, hwnd, t::kRestartPromptTimeout);
  } catch (const std::exception&) {
  }
  maximize_miniapp_height(env, hwnd);
  if (!wait_for_content_load(hwnd, t::kContentLoadTimeout, t::kContentStableChecks, env.log.debug)) {
    dprint(env, "[GoodsMemoV2] 页面加载失败或为空，终止处理");
    return {};
  }
  if (!wait_controls_ready(env, hwnd, t::kControlsReadyTimeout, t::kMinControls)) {
    dprint(env, "[GoodsMemoV2] 商品笔记控件获取失败");
    return {};
  }
  // The order is read before download_media_files works on the same window, so the slots describe
  // the page as it stood once settled.
  PageOrder order = collect_kept_controls_order(hwnd, filters.is_unwanted);
  dprint(env, "[GoodsMemoV2] 预采集页面顺序项: " + std::to_string(order.size()));
  const std::vector<fs::path> media = download_media_files(env, hwnd);
  // Without media the texts are dropped as well, so the caller gets a wholly empty record.
  if (media.empty()) order.clear();
  const auto [pictures, videos] = split_media_by_type(media);
  MiniappRecord record = build_record(order, pictures, videos);
  dprint(env, "[GoodsMemoV2] 生成最终内容: " + std::to_string(record.content.size()) + " 项 (文本 " +
         std::to_string(record.texts.size()) + " / 图片视频 " + std::to_string(record.images.size()) + ")");
  list_content(env, record);
  // The record is complete by now, so a failed close must not cost the caller the result.
  try {
    close_miniapp_window(env, hwnd, t::kCloseTimeout);
  } catch (const std::exception&) {
  }
  return record;
}

}  // namespace kx::goodsmemo
