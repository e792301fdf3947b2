// kestrix.chatlens: module set-up.
//
// Set-up runs once, on the importing thread, in this order: the linked
// OpenCV's thread count; the join of the analyser's helper threads at
// interpreter exit (registered only: no thread starts here); help text; imports (NumPy and OpenCV each guarded);
// the constants; the records; the functions (thin Python functions with the
// declared signatures over the C++ implementations registered below);
// `__test__`.
#include <string_view>

#include "bindings/common/gil.hpp"
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/embedded.hpp"
#include "bindings/common/module_init.hpp"
#include "bindings/common/opencv_threads.hpp"
#include "chatlens/core/helper_pool.hpp"

namespace {

namespace kb = kx::bind::chatlens;

constexpr const char* kHelp =
    "截图 → 伪控件树（Vodizu 近似 UIA dump）。\n"
    "\n"
    "基于 RapidOCR 文本框 + 简单布局规则，把会话列表 / 消息列表截图\n"
    "整理成接近控件树文本的结构。**不能**还原真实 Class/Aid，仅便于对照调试。\n"
    "\n"
    "用法::\n"
    "\n"
    "    from kestrix.chatlens import build_pseudo_tree\n"
    "\n"
    "    dump = build_pseudo_tree(pil_image, ocr_result, mode='session', origin=(68, 81))\n"
    "    print(dump)\n";

// The implementations, concern by concern, in binding order.
pyb::dict implementation_table(pyb::dict ns) {
  kb::ImplTable t{pyb::dict(), "kestrix.chatlens"};
  kb::bind_intake(t);
  kb::bind_layout(t);
  kb::bind_layout_support(t);
  kb::bind_senders(t);
  kb::bind_sender_support(t);
  kb::bind_quotes(t);
  kb::bind_merge(t);
  kb::bind_attribution(t);
  kb::bind_filecards(t);
  kb::bind_repairs(t);
  kb::bind_media(t);
  kb::bind_drivers(t);
  kb::bind_recovery(t);
  kb::bind_geometry(t);
  kb::bind_bubbles(t);
  kb::bind_cropocr(t);
  kb::bind_crop_engine(t, ns);
  kb::bind_lists(t);
  kb::bind_tree(t);
  kb::bind_flat_passes(t);
  kb::bind_flat_builder(t);
  return t.table();
}

// The analyser's helper threads are stopped and joined by an exit handler,
// while the interpreter still runs, so that none is left waiting when the
// process ends.  They never take the interpreter's lock, so the join lets
// go of it (on the exiting thread, after the analyses under way finished:
// the module's own exit handler, registered after this one, runs first).
void join_helpers_at_exit() {
  pyb::module_::import("atexit").attr("register")(pyb::cpp_function(
      [] { kx::chatlens::close_helper_pool(); }, pyb::name("_join_analysis_helpers"),
      pyb::call_guard<pyb::gil_scoped_release>()));
}

}  // namespace

KX_MODULE(chatlens, m) {
  kx::bind::size_opencv_threads();
  join_helpers_at_exit();
  m.doc() = kHelp;
  pyb::dict ns = m.attr("__dict__");
  kx::bind::run_prelude(kx::embedded::chatlens_prelude_imports, "kestrix/chatlens/imports", ns);
  kb::bind_constants(ns);
  kx::bind::run_prelude(kx::embedded::chatlens_prelude_records, "kestrix/chatlens/records", ns);
  kb::register_record_types(ns["OcrBox"], ns["QuoteBarInfo"], ns["PseudoItem"]);
  ns["_kx_impl"] = implementation_table(ns);
  kx::bind::run_prelude(kx::embedded::chatlens_prelude_functions, "kestrix/chatlens/functions", ns);
  pyb::delattr(m, "_kx_impl");
  ns["__test__"] = pyb::dict();
}
