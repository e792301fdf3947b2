// Short forms: _as_region, findpic, findcolor, sample.
#include <algorithm>

#include "bindings/pixelseek/natives.hpp"

namespace kx::pixelseek::bind {

namespace {
// No region: the whole virtual desktop, learnt from one grab of it.
Region as_region(pyb::handle region, pyb::handle prefer) {
  if (region.is_none()) {
    const Grab g = capture(get_captor(), pyb::none(), prefer);
    // An array's shape is rows first, so the width is shape(1): a grab of shape (1080, 1920, 3)
    // gives w 1920 and h 1080.
    return Region{g.origin.x, g.origin.y, g.bgr.shape(1), g.bgr.shape(0)};
  }
  return widen_to_one_pixel(unpack_region(region));
}

pyb::tuple region_tuple(const Region& r) { return pyb::make_tuple(r.x, r.y, r.w, r.h); }

// The region is settled first and handed on as a tuple, because the search unpacks it again.
// Without a region there are two grabs, one to learn the size and one to search. An `n` below 1
// counts as 1.
pyb::list findpic(pyb::handle pic, pyb::handle region, pyb::handle sim, pyb::handle n, pyb::handle prefer) {
  const Region r = as_region(region, prefer);
  const long long k = std::max(1LL, host_int(n));
  return find_pic_on_screen(pic, region_tuple(r), sim, pyb::int_(k), prefer);
}

// The kind of result depends on `n`: up to 1 gives what the single search returns, and `dist` and
// `random` are not read; from 2 on the result is a list of points.
pyb::object findcolor(pyb::handle color, pyb::handle region, pyb::handle sim, pyb::handle n, pyb::handle dist,
                      pyb::handle random, pyb::handle prefer) {
  // Only the grab that learns the desktop size uses this resolved preference. The searches below
  // get the raw `prefer` and resolve it themselves, to the same value.
  const Region r = as_region(region, colour_preference(prefer));
  const long long k = std::max(1LL, host_int(n));
  const pyb::bool_ use_numba(true);
  if (k <= 1) return find_color_on_screen(color, region_tuple(r), sim, prefer, use_numba);
  return find_color_points_on_screen(color, region_tuple(r), sim, pyb::int_(k), dist, prefer, use_numba,
                                     pyb::bool_(truthy(random)), pyb::none());
}

// Unlike the other short forms, this one needs a region of four values, since None is not widened
// to the desktop here.
pyb::list sample(pyb::handle region, pyb::handle n, pyb::handle dist, pyb::handle prefer, pyb::handle seed) {
  const long long count = std::max(1LL, host_int(n));
  return sample_region_colors(region, pyb::int_(count), dist, prefer, seed);
}
}  // namespace

void bind_short_forms(pyb::module_& m) {
  m.def("as_region", [](pyb::handle region, pyb::handle prefer) { return region_tuple(as_region(region, prefer)); });
  m.def("findpic", &findpic);
  m.def("findcolor", &findcolor);
  m.def("sample", &sample);
}

}  // namespace kx::pixelseek::bind
