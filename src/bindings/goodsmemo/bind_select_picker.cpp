// The select page's batch picker: footer counts, checkbox clicks, the back
// control, the scroll step with its target and probes, and one batch.
#include "bindings/common/python_values.hpp"
#include "bindings/goodsmemo/bind_flow.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo/select_picker.hpp"

namespace kx::goodsmemo::bind {

namespace {

using kx::bind::truthy;

// No point becomes None, so callers must test before unpacking.
pyb::object point_out(const std::optional<IPoint>& p) { return p ? pyb::cast(*p) : pyb::none(); }

// Goes out by position, and probe_in reads it back the same way: (820, 6, 140) is a max_bottom of
// 820, 6 visible and a min_top of 140. Change the order in both places together; the round trip
// also needs Probe's members declared in this order.
pyb::tuple probe_out(const Probe& p) { return pyb::make_tuple(p.max_bottom, p.visible_count, p.min_top); }

// A probe as callers hand it back: three numbers, anything else empty.
Probe probe_in(pyb::handle value) {
  try {
    // Converts any iterable, so a list of three works like a tuple. None raises a TypeError here,
    // which the first catch turns into an empty probe.
    pyb::tuple t = pyb::tuple(pyb::reinterpret_borrow<pyb::object>(value));
    if (t.size() != 3) return {};
    // A member that is no int, such as 1.5 or a text, makes the cast throw cast_error, so one bad
    // number empties the whole probe and no half-filled one gets out.
    return {t[0].cast<int>(), t[1].cast<int>(), t[2].cast<int>()};
  } catch (pyb::error_already_set&) {
    return {};
  } catch (const pyb::cast_error&) {
    return {};
  }
}

std::optional<std::string> text_or_none(pyb::handle value) {
  // Anything but a str counts as no signature, so the TypeError of utf8_of_str is not met. An
  // empty str is still a signature, distinct from nullopt.
  if (value.is_none() || !pyb::isinstance<pyb::str>(value)) return std::nullopt;
  return kx::bind::utf8_of_str(value, "a signature");
}

// A named function and not a lambda because it is bound under two Python names below, which must
// give the same fingerprint.
std::string list_fingerprint(Hwnd hwnd, OptionalControlList controls) {
  return select_page_list_fingerprint(module_env(), hwnd, optional_controls_in(controls));
}

}  // namespace

void bind_select_picker(ImplTable& t) {
  t.def("_parse_selection_count_from_ui", [](Hwnd hwnd, OptionalControlList controls) {
    const auto [photos, videos] = parse_selection_count_from_ui(module_env(), hwnd, optional_controls_in(controls));
    return pyb::make_tuple(photos, videos);
  });
  t.def("_batch_photo_count", [](Hwnd hwnd, int batch_start_img, OptionalControlList controls) {
    return batch_photo_count(module_env(), hwnd, batch_start_img, optional_controls_in(controls));
  });
  t.def("_photo_checkbox_click_pos", [](pyb::handle ctrl) {
    const ControlPtr c = optional_control_in(ctrl);
    // None stands for a missing control as well as for a control with no click position; the
    // caller cannot tell them apart.
    return c ? point_out(photo_checkbox_click_pos(c)) : pyb::none();
  });
  t.def("_photo_image_center_click_pos", [](pyb::handle ctrl) {
    const ControlPtr c = optional_control_in(ctrl);
    return c ? point_out(photo_image_center_click_pos(c)) : pyb::none();
  });
  t.def("_click_checkbox_fast", [](pyb::handle ctrl, pyb::handle is_orphan) {
    const ControlPtr c = optional_control_in(ctrl);
    // `is_orphan` is taken by Python truth, so 1 or None will do. It is read only when there is a
    // control: without one the result is False and its __bool__ is not called.
    return c && click_checkbox_fast(module_env(), c, truthy(is_orphan));
  });
  t.def("_click_select_page_back", [](Hwnd hwnd) { return click_select_page_back(module_env(), hwnd); });
  t.def("_find_select_page_scroll_target", [](Hwnd hwnd) {
    return kx::bind::control_to_python(find_select_page_scroll_target(module_env(), hwnd));
  });
  t.def("_send_wm_mousewheel", [](Hwnd hwnd_target, double screen_x, double screen_y, int delta) {
    return send_wm_mousewheel(module_env(), hwnd_target, screen_x, screen_y, delta);
  });
  t.def("_scroll_select_page_step", [](Hwnd hwnd, const std::string& direction, std::optional<int> wheel_times,
                                       std::optional<double> step_sleep) {
    // Wheel count and pause stay empty optionals when None is passed, so the core can tell "not
    // given" from 0.
    return scroll_select_page_step(module_env(), hwnd, direction, wheel_times, step_sleep);
  });
  t.def("_select_scroll_probe", [](Hwnd hwnd, OptionalControlList controls) {
    return probe_out(select_scroll_probe(module_env(), hwnd, optional_controls_in(controls)));
  });
  t.def("_select_list_at_bottom", [](Hwnd hwnd, OptionalControlList controls) {
    return select_list_at_bottom(module_env(), hwnd, optional_controls_in(controls));
  });
  t.def("_scroll_list_stagnant", [](pyb::handle before, pyb::handle after, pyb::handle moved) {
    // A malformed probe is compared as an empty one and raises nothing, but an error from the
    // truth test of `moved` does reach the caller.
    return scroll_list_stagnant(probe_in(before), probe_in(after), truthy(moved));
  });
  t.def("_select_page_list_fingerprint", &list_fingerprint);
  t.def("_media_scroll_signature", &list_fingerprint);
  t.def("_scroll_no_move_streak", [](pyb::handle before, pyb::handle after, pyb::handle moved) {
    // The signatures pass through text_or_none, so a missing one arrives as nullopt and not as an
    // empty text that could equal another.
    return scroll_no_move_streak(text_or_none(before), text_or_none(after), truthy(moved));
  });
  t.def("_select_page_media_max_bottom", [](Hwnd hwnd) { return select_page_media_max_bottom(module_env(), hwnd); });
  t.def("_scroll_via_scroll_pattern", [](pyb::handle target, const std::string& direction, int times) {
    const ControlPtr c = optional_control_in(target);
    // False covers both a missing target and a scroll that the core reports as failed.
    return c && scroll_via_scroll_pattern(module_env(), c, direction, times);
  });
  // Hands nothing back, unlike the scroll to the bottom, whose result is passed on to the caller.
  t.def("_scroll_select_page_to_top", [](Hwnd hwnd, int max_rounds) { scroll_select_page_to_top(module_env(), hwnd, max_rounds); });
  t.def("_scroll_select_page_to_bottom",
        [](Hwnd hwnd, int max_rounds) { return scroll_select_page_to_bottom(module_env(), hwnd, max_rounds); });
  t.def("_accumulate_selection_for_batch", [](Hwnd hwnd, int max_count, const Text& batch_label) {
    const BatchOutcome o = accumulate_selection_for_batch(module_env(), hwnd, max_count, batch_label);
    // The end of the list is reported beside the ticks, so a caller need not infer it from a batch
    // smaller than `max_count`.
    return pyb::make_tuple(o.ticked, o.list_ended);
  });
}

}  // namespace kx::goodsmemo::bind
