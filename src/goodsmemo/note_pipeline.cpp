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

namespace t = flow_timings;
constexpr std::size_t kListedTextChars = 30;

std::string utf8_name(const fs::path& p) {
  const std::u8string s = p.filename().u8string();
  return std::string(s.begin(), s.end());
}

void list_content(const MiniappRecord& record) {
  for (std::size_t i = 0; i < record.content.size(); ++i) {
    const MiniappRecord::Element& e = record.content[i];
    const std::string number = "  [" + std::to_string(i) + "] ";
    if (e.is_path) {
      dprint(number + "[Media] " + utf8_name(e.path));
    } else {
      dprint(number + "[Text] " + py::to_utf8(e.text.substr(0, kListedTextChars)) + "...");
    }
  }
}

}  // namespace

MiniappRecord build_record(const PageOrder& order, const std::vector<fs::path>& pictures,
                           const std::vector<fs::path>& videos) {
  MiniappRecord record;
  std::size_t next_picture = 0, next_video = 0;
  auto place = [&record](const fs::path& file) {
    record.content.push_back({true, {}, file});
    record.images.push_back(file);
  };
  for (const PageItem& item : order) {
    if (item.kind == "text") {
      const py::Text text = py::strip(item.value.value_or(py::Text()));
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

MiniappRecord process_goodsmemo_miniapp() {
  dprint("[GoodsMemoV2] 开始处理商品笔记");
  reset_learned_author_names();
  const std::optional<Hwnd> found = search_miniapp_hwnd(t::kSearchTimeout);
  if (!found || *found == 0) return {};
  const Hwnd hwnd = *found;
  try {
    handle_restart_update_dialog(hwnd, t::kRestartPromptTimeout);
  } catch (const std::exception&) {
  }
  maximize_miniapp_height(hwnd);
  if (!wait_for_content_load(hwnd, t::kContentLoadTimeout, t::kContentStableChecks, dprint)) {
    dprint("[GoodsMemoV2] 页面加载失败或为空，终止处理");
    return {};
  }
  if (!wait_controls_ready(hwnd, t::kControlsReadyTimeout, t::kMinControls)) {
    dprint("[GoodsMemoV2] 商品笔记控件获取失败");
    return {};
  }
  PageOrder order = collect_kept_controls_order(hwnd);
  dprint("[GoodsMemoV2] 预采集页面顺序项: " + std::to_string(order.size()));
  const std::vector<fs::path> media = download_media_files(hwnd);
  if (media.empty()) order.clear();
  const auto [pictures, videos] = split_media_by_type(media);
  MiniappRecord record = build_record(order, pictures, videos);
  dprint("[GoodsMemoV2] 生成最终内容: " + std::to_string(record.content.size()) + " 项 (文本 " +
         std::to_string(record.texts.size()) + " / 图片视频 " + std::to_string(record.images.size()) + ")");
  list_content(record);
  try {
    close_miniapp_window(hwnd, t::kCloseTimeout);
  } catch (const std::exception&) {
  }
  return record;
}

}  // namespace kx::goodsmemo
