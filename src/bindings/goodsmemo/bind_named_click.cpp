// Controls found, awaited and clicked by name.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/named_click.hpp"

namespace kx::goodsmemo::bind {

// The lookup, the wait and the click take the same handle and candidate names, so a caller can go
// from one to the next unconverted. The lookup takes no timeout and works without the module
// environment; the dump hands nothing back, so Python sees None.
void bind_named_click(ImplTable& t) {
  t.def("_find_clickable_controls", [](Hwnd hwnd, const Names& candidates) {
    return controls_out(find_clickable_controls(hwnd, candidates));
  });
  t.def("_dump_similar_control_names", [](Hwnd hwnd, const Names& seed_words, int limit) {
    dump_similar_control_names(module_env(), hwnd, seed_words, limit);
  });
  t.def("_wait_target_control", [](Hwnd hwnd, const Names& candidates, double timeout) {
    return controls_out(wait_target_control(module_env(), hwnd, candidates, timeout));
  });
  t.def("_click_named_control", [](Hwnd hwnd, const Names& candidates, double wait_after, double timeout) {
    return click_named_control(module_env(), hwnd, candidates, wait_after, timeout);
  });
}

}  // namespace kx::goodsmemo::bind
