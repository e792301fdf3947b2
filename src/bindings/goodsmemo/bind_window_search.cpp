// The note window search.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/window_search.hpp"

namespace kx::goodsmemo::bind {

// The searches report "no window" as 0, which handle_or_none turns into None, so Python callers
// can test the result directly. The searches that take no environment read none of the module's
// settings.
void bind_window_search(ImplTable& t) {
  t.def("_search_miniapp_hwnd",
        [](double timeout) { return handle_or_none(search_miniapp_hwnd(module_env(), timeout)); });
  t.def("_miniapp_window_matches", [](Hwnd hwnd) { return miniapp_window_matches(hwnd); });
  // None is tested as an empty title rather than refused.
  t.def("_is_editor_window_title",
        [](std::optional<Text> title) { return is_editor_window_title(title.value_or(Text())); });
  t.def("_find_wechat_main_hwnd", []() { return handle_or_none(find_wechat_main_hwnd()); });
  t.def("_find_child_miniapp_hwnd", [](Hwnd root) { return handle_or_none(find_child_miniapp_hwnd(root)); });
  t.def("_list_children", [](Hwnd hwnd) { return list_children(hwnd); });
  t.def("_find_miniapp_hwnd", []() { return handle_or_none(find_miniapp_hwnd()); });
  // Returns None to Python, whatever the outcome.
  t.def("_maximize_miniapp_height", [](Hwnd hwnd) { maximize_miniapp_height(module_env(), hwnd); });
}

}  // namespace kx::goodsmemo::bind
