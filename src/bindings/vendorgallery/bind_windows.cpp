// Album windows and titles: the counter parser, listing, waiting, closing.
#include "bindings/common/window_handle.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/album_windows.hpp"
#include "vendorgallery/counter.hpp"

namespace kx::vendorgallery::bind {

namespace {

// Handle 0 stands for "no window" and becomes None; another value comes out as a Python int.
pyb::object handle_or_none(Hwnd hwnd) { return hwnd ? pyb::object(pyb::int_(hwnd)) : pyb::none(); }

}  // namespace

// import returns the module already in sys.modules, so after loading this costs a lookup and does
// not run the module again.
pyb::object module_attr(const char* name) {
  return pyb::module_::import("kestrix.miniapp.vendorgallery").attr(name);
}

void bind_windows(pyb::module_& m) {
  kx::bind::def_checked(m, "titles", [] { return vendorgallery_titles(); });
  kx::bind::def_checked(m, "titles_lower", [] { return vendorgallery_titles_lower(); });
  kx::bind::def_checked(m, "parse_counter", [](const Text& text) -> pyb::object {
    // The test is on the optional, not on the number in it: a parsed 0 returns 0, and None is kept
    // for text that gave no count.
    auto total = parse_vendor_gallery_counter(text);
    return total ? pyb::object(pyb::int_(*total)) : pyb::none();
  });
  kx::bind::def_checked(m, "enum_hwnds", &enum_vendorgallery_hwnds);
  // Only this search goes through handle_or_none, because it yields a single handle that may be 0.
  kx::bind::def_checked(m, "search_hwnd", [](double timeout) { return handle_or_none(search_vendorgallery_hwnd(timeout)); });
  kx::bind::def_checked(m, "search_all_hwnds", &search_all_vendorgallery_hwnds);
  using kx::bind::WindowHandle;
  kx::bind::def_checked(m, "close_single", [](WindowHandle target) { return close_single_vendorgallery_window(target); });
  // Unlike close_single, this lambda hands no result back to Python.
  kx::bind::def_checked(m, "close_all", [](WindowHandle album, double timeout) { close_vendorgallery_window(album, timeout); });
}

}  // namespace kx::vendorgallery::bind
