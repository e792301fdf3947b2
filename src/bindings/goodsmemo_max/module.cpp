// kestrix.miniapp.goodsmemo_max: the "产品笔记pro" note downloader — title
// and body from the page's controls, pictures and videos from the archive
// of its one-key download.
//
// Set-up runs once, in this order: imports, settings and the debug print
// (prelude/imports.py); the functions (thin Python functions with the
// declared signatures over the C++ implementations registered below, the
// note downloader's services among them, linked from its core library);
// the tables and the script block (prelude/tables.py).
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/deskops/module_support.hpp"
#include "bindings/goodsmemo_max/context.hpp"
#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo_max/detail_text.hpp"

namespace kx::embedded {
extern const std::string_view goodsmemo_max_prelude_imports;
extern const std::string_view goodsmemo_max_prelude_functions;
extern const std::string_view goodsmemo_max_prelude_tables;
}  // namespace kx::embedded

namespace {

namespace kb = kx::goodsmemo_max::bind;

pyb::dict implementation_table() {
  kb::ImplTable t{pyb::dict(), "kestrix.miniapp.goodsmemo_max"};
  kb::bind_window(t);
  kb::bind_controls(t);
  kb::bind_save_as(t);
  kb::bind_flow_services(t);
  kb::bind_detail(t);
  kb::bind_download(t);
  kb::bind_archive_wait(t);
  kb::bind_pipeline(t);
  return t.table();
}

}  // namespace

KX_MODULE(goodsmemo_max, m) {
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  pyb::dict ns = m.attr("__dict__");
  kb::remember_namespace(ns);
  using kx::bind::deskops::run_prelude;
  run_prelude(kx::embedded::goodsmemo_max_prelude_imports, "kestrix/miniapp/goodsmemo_max/imports", ns);
  ns["_kx_impl"] = implementation_table();
  ns["_kx_skip_texts"] = kx::goodsmemo_max::ui_text_skip_texts();
  run_prelude(kx::embedded::goodsmemo_max_prelude_functions, "kestrix/miniapp/goodsmemo_max/functions", ns);
  run_prelude(kx::embedded::goodsmemo_max_prelude_tables, "kestrix/miniapp/goodsmemo_max/tables", ns);
  pyb::delattr(m, "_kx_impl");
  pyb::delattr(m, "_kx_skip_texts");
}
