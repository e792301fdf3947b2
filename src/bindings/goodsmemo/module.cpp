// kestrix.miniapp.goodsmemo: the product-note mini-program downloader.
//
// Set-up runs once, on the importing thread, in this order: help text;
// imports (the UI Automation layer as `uia`); the module values (switches
// and settings read from the environment, text tables); the functions (thin
// Python functions with the declared signatures over the C++
// implementations registered below).
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/goodsmemo/bind_flow.hpp"
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"

namespace kx::embedded {
extern const std::string_view goodsmemo_prelude_imports;
extern const std::string_view goodsmemo_prelude_functions;
}  // namespace kx::embedded

namespace {

namespace kb = kx::goodsmemo::bind;

constexpr const char* kHelp =
    "商品笔记小程序下载：窗口查找、按名称点击控件、系统另存为对话框与 zip 落盘、\n"
    "选择下载页（多选、勾选状态、图片行）。\n";

// The implementations, concern by concern, in binding order.
pyb::dict implementation_table() {
  kb::ImplTable t{pyb::dict(), "kestrix.miniapp.goodsmemo"};
  kb::bind_text_filters(t);
  kb::bind_window_search(t);
  kb::bind_control_waits(t);
  kb::bind_named_click(t);
  kb::bind_clipboard(t);
  kb::bind_save_as(t);
  kb::bind_landing(t);
  kb::bind_select_frame(t);
  kb::bind_confirm(t);
  kb::bind_thumbnails(t);
  kb::bind_photo_rows(t);
  kb::bind_long_press(t);
  kb::bind_snapshot(t);
  kb::bind_archive(t);
  kb::bind_note_page(t);
  kb::bind_select_picker(t);
  kb::bind_note_flow(t);
  return t.table();
}

}  // namespace

KX_MODULE(goodsmemo, m) {
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  m.doc() = kHelp;
  pyb::dict ns = m.attr("__dict__");
  kb::remember_namespace(ns);
  kx::bind::run_prelude(kx::embedded::goodsmemo_prelude_imports, "kestrix/miniapp/goodsmemo/imports", ns);
  kb::bind_module_values(ns);
  kb::bind_flow_settings(ns);
  ns["_kx_impl"] = implementation_table();
  kx::bind::run_prelude(kx::embedded::goodsmemo_prelude_functions, "kestrix/miniapp/goodsmemo/functions", ns);
  pyb::delattr(m, "_kx_impl");
}
