/*
 * Fills the shared downloader's parameter sets with the pro note's values. One window look serves
 * the search, the window test and the close, so they agree on which window is meant. The two looks
 * are built once and shared by reference, the other sets afresh on each call.
 */
#include "goodsmemo_max/variant.hpp"

#include "goodsmemo_max/timings.hpp"

namespace kx::goodsmemo_max {

namespace gm = kx::goodsmemo;

const gm::WindowLook& window_look() {
  static const gm::WindowLook look = [] {
    gm::WindowLook l;
    l.title_word = U"产品笔记";
    // A title that holds this word is refused even if it also holds the wanted one.
    l.title_refusals = {U"商品笔记"};
    l.search_banner = "========== 开始搜索产品笔记pro小程序窗口 ==========";
    l.report_main_window = false;
    return l;
  }();
  return look;
}

const gm::SaveAsLook& save_as_look() {
  static const gm::SaveAsLook look = [] {
    gm::SaveAsLook l;
    l.restored_line = "地址栏显示名 '{address}' 还原为真实路径: {folder}";
    return l;
  }();
  return look;
}

gm::Trace trace_of(const Env& env) {
  // Copies the sink instead of referring to `env`, so the trace may outlive it; an empty sink
  // makes it do nothing.
  return [debug = env.log.debug](const std::string& line) {
    if (debug) debug(line);
  };
}

gm::ContentLoadStyle content_load_style() {
  gm::ContentLoadStyle style;
  style.tag = kTag;
  style.note_changes = false;
  style.settle = timings::kContentSettle;
  // The text states the 2 seconds literally, so it has to change along with kContentSettle.
  style.settled_line = "页面内容已稳定，额外等待2秒确保完全加载...";
  return style;
}

gm::PromptStyle prompt_style() {
  gm::PromptStyle style;
  style.clicked_line = std::string(kTag) + "检测到更新重启提示，已点击'确定'";
  style.clicked_parent_line = std::string(kTag) + "检测到更新重启提示，已点击'确定'(父容器)";
  return style;
}

bool miniapp_window_matches(kx::platform::Hwnd hwnd) { return gm::miniapp_window_matches(hwnd, window_look()); }

gm::CloseStyle close_style(const Env& env) {
  gm::CloseStyle style;
  style.tag = kTag;
  style.matches = [](kx::platform::Hwnd hwnd) { return miniapp_window_matches(hwnd); };
  // Captures `env` by value, so the style does not depend on the caller's object staying alive.
  style.search = [env](double timeout) { return gm::search_miniapp_hwnd(env, timeout, window_look()); };
  style.mismatch_line = "hwnd 已不匹配产品笔记pro特征，放弃关闭";
  style.timeout_line = "警告: 关闭小程序超时";
  style.log_post_failure = true;
  return style;
}

}  // namespace kx::goodsmemo_max
