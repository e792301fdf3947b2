/*
 * Runs one note from finding its window to closing it. The stages are strictly ordered: find the
 * window, answer a restart prompt, wait for content and controls, read the text, then download and
 * unpack the archive. No window, no loaded content or no controls ends the run with an empty note,
 * whereas a failed download costs only the pictures and videos. The result is gathered in a
 * ProNote, texts first, then media by type.
 */
#include "goodsmemo_max/pipeline.hpp"

#include "goodsmemo/archive.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/page_signature.hpp"
#include "goodsmemo/restart_close.hpp"
#include "goodsmemo/window_search.hpp"
#include "goodsmemo_max/archive_wait.hpp"
#include "goodsmemo_max/detail_text.hpp"
#include "goodsmemo_max/one_key_download.hpp"
#include "goodsmemo_max/timings.hpp"
#include "goodsmemo_max/variant.hpp"

namespace kx::goodsmemo_max {

namespace gm = kx::goodsmemo;
namespace py = kx::py;
namespace t = timings;
namespace fs = std::filesystem;

namespace {

void add_text(ProNote& note, const gm::Text& text) {
  const gm::Text stripped = py::strip(text);
  if (!stripped.empty()) note.texts.push_back(stripped);
}

// While debugging: every entry of the result, numbered from 0.
void list_entries(const Env& env, const ProNote& note) {
  // Needs both the setting and a debug sink, which may be empty and must not be called then.
  if (!env.settings.debug_miniapp || !env.log.debug) return;
  long i = 0;
  for (const auto& text : note.texts) {
    env.log.debug("  [" + std::to_string(i++) + "] [Text] " + py::to_utf8(py::slice_to(text, limits::kListTextChars)) +
                  "...");
  }
  // The number runs on across the groups: with title, body and three pictures, the first video is
  // [5].
  for (const auto* group : {&note.pictures, &note.videos}) {
    for (const auto& file : *group) env.log.debug("  [" + std::to_string(i++) + "] [Media] " + file.filename().string());
  }
}

// Yields an empty list when there is no archive or it does not become whole in time, so the note
// still goes out with its text. A half-written zip is thus never handed to the extractor.
std::vector<fs::path> archive_media(const Env& env, const std::optional<std::string>& archive) {
  if (!archive) return {};
  if (!wait_zip_download_complete(env, *archive, env.settings.zip_timeout, env.settings.zip_stable_seconds)) {
    env.log.d("Zip下载未完成，跳过解压: " + *archive);
    return {};
  }
  return gm::extract_zip_file(fs::path(*archive), false, env.log).media;
}

}  // namespace

ProNote process_goodsmemo_max_miniapp(const Env& env) {
  env.log.d("开始处理产品笔记pro");
  const auto hwnd = gm::search_miniapp_hwnd(env, t::kSearchTimeout, window_look());
  if (!hwnd) return {};
  // The prompt is optional, so an error while handling it does not stop the harvest.
  try {
    gm::handle_restart_update_dialog(env, hwnd, t::kRestartPromptTimeout, prompt_style());
  } catch (const std::exception&) {
  }
  if (!gm::wait_for_content_load(hwnd, t::kContentLoadTimeout, t::kContentStableChecks, trace_of(env),
                                 content_load_style())) {
    env.log.d("页面加载失败或为空，终止处理");
    return {};
  }
  if (!gm::wait_controls_ready(env, hwnd, t::kControlsReadyTimeout, t::kMinControls)) {
    env.log.d("产品笔记pro控件获取失败");
    return {};
  }
  // Must come before the download, which closes the window once it has dealt with the save dialog.
  const auto [title, body] = extract_title_and_content(env, hwnd);
  env.log.d("标题='" + py::to_utf8(py::slice_to(title, limits::kTitleLogChars)) +
            "' 内容长度=" + std::to_string(body.size()));
  const auto archive = download_zip_via_dialog(env, hwnd);
  auto [pictures, videos] = gm::split_media_by_type(archive_media(env, archive));
  ProNote note;
  // Title goes before body, as readers of `texts` rely on order alone. A blank one is left out, so
  // a lone entry may be either.
  add_text(note, title);
  add_text(note, body);
  note.pictures = std::move(pictures);
  note.videos = std::move(videos);
  const size_t media = note.pictures.size() + note.videos.size();
  env.log.d("生成最终内容: " + std::to_string(note.texts.size() + media) + " 项 (文本 " +
            std::to_string(note.texts.size()) + " / 图片视频 " + std::to_string(media) + ")");
  list_entries(env, note);
  try {
    // The download step returns early, with the window still open, if the panel or the dialog
    // never came; this close covers those cases. An error here must not lose the finished note.
    gm::close_miniapp_window(env, hwnd, t::kCloseTimeout, close_style(env));
  } catch (const std::exception&) {
  }
  return note;
}

}  // namespace kx::goodsmemo_max
