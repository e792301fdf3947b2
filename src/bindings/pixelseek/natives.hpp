// The module's operations as C++ functions, shared between the binding
// files; the set-up code's thin functions call them through `_native`.
#pragma once

#include <string>

#include "bindings/pixelseek/support.hpp"
#include "pixelseek/colour.hpp"

namespace kx::pixelseek::bind {

// One grab: the blue-green-red array, the virtual-desktop position of its
// pixel (0, 0) and the back end that produced it.
struct Grab {
  pyb::array bgr;
  Point origin;
  std::string backend;
};

// Colour helpers and capability report.
Rgb parse_color(pyb::handle color);
bool has_dxcam();
bool has_numba();
pyb::dict perf_status();
// The preference trimmed and lower-cased; no value for "", "auto" or None.
pyb::object normalise_preference(pyb::handle prefer);
pyb::tuple resolve_prefer_for_color(pyb::handle prefer);
pyb::object colour_preference(pyb::handle prefer);  // resolve_prefer_for_color(prefer)[0]

// Back ends of one captor (`self` is a ScreenCaptor).
bool probe(const std::string& name);
pyb::object ensure_dxcam(pyb::handle self);
pyb::object ensure_mss(pyb::handle self);
pyb::object capture_dxcam(pyb::handle self, const Region& r);
pyb::object capture_mss(pyb::handle self, const Region& r);
pyb::object capture_pil(const Region& r);
void release_backends(pyb::handle self);

// Capture.
Region normalize_region(pyb::handle region);
pyb::object get_captor();
Grab capture(pyb::handle captor, pyb::handle region, pyb::handle prefer);
Grab capture_normalised(pyb::handle captor, const Region& r, pyb::handle prefer);
Grab capture_on_this_thread(const Region& r, pyb::handle prefer);
pyb::object capture_result(const Grab& g);

// Template and colour search.
pyb::object load_bgr(pyb::handle src);
pyb::list find_pic(pyb::handle haystack, pyb::handle templ, pyb::handle sim, pyb::handle max_results,
                   pyb::handle origin);
pyb::list find_pic_on_screen(pyb::handle templ, pyb::handle region, pyb::handle sim, pyb::handle max_results,
                             pyb::handle prefer);
pyb::object find_color(pyb::handle haystack, pyb::handle color, pyb::handle sim, pyb::handle origin,
                       pyb::handle use_numba);
pyb::list find_color_points(pyb::handle haystack, pyb::handle color, pyb::handle sim, pyb::handle max_results,
                            pyb::handle min_dist, pyb::handle origin, pyb::handle use_numba,
                            pyb::handle random_pick, pyb::handle seed);
pyb::object find_color_on_screen(pyb::handle color, pyb::handle region, pyb::handle sim, pyb::handle prefer,
                                 pyb::handle use_numba);
pyb::list find_color_points_on_screen(pyb::handle color, pyb::handle region, pyb::handle sim,
                                      pyb::handle max_results, pyb::handle min_dist, pyb::handle prefer,
                                      pyb::handle use_numba, pyb::handle random_pick, pyb::handle seed);
pyb::list sample_region_colors(pyb::handle region, pyb::handle count, pyb::handle min_dist, pyb::handle prefer,
                               pyb::handle seed);

// Registration of each concern on the `_native` submodule.
void bind_colour(pyb::module_& m);
void bind_status(pyb::module_& m);
void bind_backends(pyb::module_& m);
void bind_captor(pyb::module_& m);
void bind_template(pyb::module_& m);
void bind_colour_search(pyb::module_& m);
void bind_screen_colour(pyb::module_& m);
void bind_short_forms(pyb::module_& m);

}  // namespace kx::pixelseek::bind
