// The note page: settling, content order, restart prompt, close, scroll
// and the diagnostic dump.
#include "bindings/goodsmemo/bind_flow.hpp"
#include "goodsmemo/note_flow.hpp"
#include "goodsmemo/page_order.hpp"
#include "goodsmemo/page_signature.hpp"
#include "goodsmemo/restart_close.hpp"

namespace kx::goodsmemo::bind {

// The page-furniture filter over the module's tables, learning author names
// into `_DYNAMIC_UNWANTED_TEXT_KEYS`, and their reset.
PageFilters module_page_filters() {
  PageFilters f;
  // Both key sets are read from the module again for each text, so an author learnt from one text
  // already counts for the next, as does a change made from Python.
  f.is_unwanted = [](TextView text) {
    const UnwantedVerdict v = is_unwanted_text(text, module_key_set("_UNWANTED_TEXT_KEYS"),
                                               module_key_set("_DYNAMIC_UNWANTED_TEXT_KEYS"));
    // Stored in the module's own set and not in the filter, so the key outlives this PageFilters
    // and is seen by those made later, until forget_authors runs.
    if (v.learnt) module_namespace()["_DYNAMIC_UNWANTED_TEXT_KEYS"].attr("add")(pyb::cast(*v.learnt));
    return v.unwanted;
  };
  // Empties the set in place, so other references to it see the reset too.
  f.forget_authors = []() { module_namespace()["_DYNAMIC_UNWANTED_TEXT_KEYS"].attr("clear")(); };
  return f;
}

void bind_note_page(ImplTable& t) {
  t.def("_wait_for_content_load", [](Hwnd hwnd, double timeout, int stable_checks) {
    return wait_for_content_load(hwnd, timeout, stable_checks, module_env().log.debug);
  });
  t.def("_collect_kept_controls_order", [](Hwnd hwnd) {
    pyb::list out;
    // Only is_unwanted is passed on, so nothing here resets the learnt authors: keys added during
    // this walk stay for later calls.
    for (const PageItem& item : collect_kept_controls_order(hwnd, module_page_filters().is_unwanted)) {
      // An item without a value keeps its place in the order, with None as the second member.
      out.append(pyb::make_tuple(item.kind, item.value ? pyb::cast(*item.value) : pyb::none()));
    }
    return out;
  });
  t.def("_debug_dump_all_controls", [](Hwnd hwnd) {
    debug_dump_all_controls(module_env(), hwnd, module_page_filters().is_unwanted);
  });
  t.def("_handle_restart_update_dialog", [](Hwnd hwnd, double timeout) {
    return handle_restart_update_dialog(module_env(), hwnd, timeout);
  });
  t.def("_close_miniapp_window", [](Hwnd hwnd, double timeout) {
    close_miniapp_window(module_env(), hwnd, timeout);
  });
  t.def("_scroll_to_bottom", [](Hwnd hwnd, int max_rounds) { scroll_to_bottom(module_env(), hwnd, max_rounds); });
}

}  // namespace kx::goodsmemo::bind
