// Colour search on the screen: find_color_on_screen,
// find_color_points_on_screen, get_color, sample_region_colors, and
// find_colors over an image the caller holds.
#include <algorithm>

#include "bindings/common/gil.hpp"
#include "bindings/pixelseek/colour_query.hpp"
#include "pixelseek/sampler.hpp"

namespace kx::pixelseek::bind {

namespace {
// The interpreter is released for the whole body and taken back on return, also when sampling
// throws. Nothing in here may touch a Python object, and the caller must keep the array behind `v`
// alive until the call ends.
std::vector<Sample> sample_unlocked(const ImageView& v, long long count, long long spacing, HostRandom& rng) {
  kx::bind::GilRelease unlocked;
  return sample_spaced(v, count, spacing, rng);
}

pyb::tuple sample_tuple(long long x, long long y, const Rgb& colour) {
  return pyb::make_tuple(x, y, color_to_hex(colour));
}

// Grabs a region of one pixel, so pixel (0, 0) of the result is the one at x, y. `prefer` goes to
// the grab as given, without the colour preference rules.
pyb::object get_color(pyb::handle x, pyb::handle y, pyb::handle prefer) {
  const Grab g = capture_on_this_thread(Region{host_int(x), host_int(y), 1, 1}, prefer);
  const ImageRef img = colour_image(g.bgr);
  const std::uint8_t* p = img.view.pixel(0, 0);
  return pyb::str(color_to_hex(img.view.red(p), img.view.green(p), img.view.blue(p)));
}

// Gives at most one entry for each colour. A colour without a match adds nothing, so the list can
// be shorter than `colors` and its positions need not line up with it. With no colours the
// haystack and origin are never looked at, so a bad image raises no error.
pyb::list find_colors(pyb::handle haystack, pyb::handle colors, pyb::handle sim, pyb::handle origin) {
  pyb::list out;
  std::optional<ImageRef> img;  // loaded with the first colour, as each search would load it
  for (pyb::handle color : pyb::iter(colors)) {
    if (!img) img = load_colour_image(haystack);
    const ColourTarget t = colour_target(color, sim);
    const Point o = unpack_origin(origin);
    const std::optional<Point> hit = first_match_unlocked(img->view, t);
    // The tuple carries the colour asked for, not the pixel found, which may differ within the
    // tolerance. A hit at (3, 4) with origin (100, 50) is reported at (103, 54).
    if (hit) out.append(sample_tuple(o.x + hit->x, o.y + hit->y, t.rgb));
  }
  return out;
}
}  // namespace

pyb::object find_color_on_screen(pyb::handle color, pyb::handle region, pyb::handle sim, pyb::handle prefer,
                                 pyb::handle use_numba) {
  pyb::object preference = colour_preference(prefer);
  // The grab's origin goes on to the search, so that a match inside the array comes back as a
  // desktop position.
  const Grab g = capture_on_this_thread(unpack_region(region), preference);
  return find_color(g.bgr, color, sim, point_tuple(g.origin.x, g.origin.y), use_numba);
}

pyb::list find_color_points_on_screen(pyb::handle color, pyb::handle region, pyb::handle sim,
                                      pyb::handle max_results, pyb::handle min_dist, pyb::handle prefer,
                                      pyb::handle use_numba, pyb::handle random_pick, pyb::handle seed) {
  pyb::object preference = colour_preference(prefer);
  const Grab g = capture_on_this_thread(unpack_region(region), preference);
  return find_color_points(g.bgr, color, sim, max_results, min_dist, point_tuple(g.origin.x, g.origin.y),
                           use_numba, random_pick, seed);
}

pyb::list sample_region_colors(pyb::handle region, pyb::handle count, pyb::handle min_dist, pyb::handle prefer,
                               pyb::handle seed) {
  const Region r = unpack_region(region);
  pyb::list out;
  // An empty region ends here, before a grab is made and before count, min_dist or seed are
  // converted, so bad values for those raise nothing in this case.
  if (r.w < 1 || r.h < 1) return out;
  const long long wanted = std::max(1LL, host_int(count));
  const long long spacing = std::max(0LL, host_int(min_dist));
  const Grab g = capture_on_this_thread(r, prefer);
  const ImageRef img = colour_image(g.bgr);
  // Seeding calls into Python, so the generator is built while the interpreter is still held.
  HostRandom rng = host_random(seed);
  // Sampling has finished and the interpreter is held again before the first tuple is made.
  for (const Sample& s : sample_unlocked(img.view, wanted, spacing, rng)) {
    out.append(sample_tuple(g.origin.x + s.at.x, g.origin.y + s.at.y, s.colour));
  }
  return out;
}

void bind_screen_colour(pyb::module_& m) {
  m.def("find_color_on_screen", &find_color_on_screen);
  m.def("find_color_points_on_screen", &find_color_points_on_screen);
  m.def("get_color", &get_color);
  m.def("sample_region_colors", &sample_region_colors);
  m.def("find_colors", &find_colors);
}

}  // namespace kx::pixelseek::bind
