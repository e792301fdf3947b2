// The select page: frame, page tests and small services.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/select_frame.hpp"

namespace kx::goodsmemo::bind {

void bind_select_frame(ImplTable& t) {
  // None gives a default IRect, so callers can unpack a rectangle without testing for None first.
  t.def("_miniapp_window_rect", [](std::optional<Hwnd> hwnd) {
    return !hwnd ? IRect{} : miniapp_window_rect(*hwnd);
  });
  t.def("_get_select_content_y_bounds", [](Hwnd hwnd, OptionalControlList controls) {
    const Env env = module_env();
    const Controls list = controls_or_fetch(env, hwnd, optional_controls_in(controls));
    const ListBounds b = get_select_content_y_bounds(env, hwnd, list);
    // The left edge comes last, after the two vertical bounds. Callers unpack by position, so the
    // order must stay.
    return pyb::make_tuple(b.content_top, b.footer_top, b.content_left);
  });
  t.def("_get_select_list_content_rect", [](Hwnd hwnd) { return get_select_list_content_rect(hwnd); });
  // The test itself sees only the list; the handle serves just to obtain one. Passing controls
  // already at hand lets several page tests judge the same state.
  t.def("_has_select_download_header", [](Hwnd hwnd, OptionalControlList controls) {
    return has_select_download_header(controls_or_fetch(module_env(), hwnd, optional_controls_in(controls)));
  });
  t.def("_is_select_download_page", [](Hwnd hwnd) { return is_select_download_page(module_env(), hwnd); });
  t.def("_is_select_download_multi_mode", [](Hwnd hwnd, OptionalControlList controls) {
    return is_select_download_multi_mode(controls_or_fetch(module_env(), hwnd, optional_controls_in(controls)));
  });
  t.def("_has_over_100m_limit_dialog", [](Hwnd hwnd) { return has_over_100m_limit_dialog(hwnd); });
  t.def("_find_chrome_render_hwnd", [](Hwnd root) { return find_chrome_render_hwnd(root); });
  t.def("_focus_select_page", [](Hwnd hwnd) { return focus_select_page(module_env(), hwnd); });
  t.def("_click_control_center", [](pyb::handle ctrl, double wait_after) {
    const ControlPtr c = optional_control_in(ctrl);
    // Without a control this is False at once, with neither a click nor the wait after it.
    return c && click_control_center(*c, wait_after);
  });
  t.def("_control_rect_key", [](pyb::handle ctrl) {
    const ControlPtr c = optional_control_in(ctrl);
    // Missing controls share the default rectangle as their key, so two of them compare equal.
    return c ? control_rect_key(*c) : IRect{};
  });
  t.def("_control_type_name", [](pyb::handle ctrl) {
    const ControlPtr c = optional_control_in(ctrl);
    // The explicit std::string gives both branches of the conditional a common type; a bare
    // literal would depend on what control_type_name returns.
    return c ? control_type_name(*c) : std::string("Unknown");
  });
}

}  // namespace kx::goodsmemo::bind
