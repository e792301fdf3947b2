// Colour matching in an image: find_color, find_color_points, the scan
// kernels, _match_color_xy and the two spaced-point pickers.
//
// The scans are native single passes; the "accelerated" kernels and the
// array path are the same code, so both give the same answers by
// construction and the accelerated path never fails over.
#include <algorithm>
#include <stdexcept>

#include "bindings/common/gil.hpp"
#include "bindings/pixelseek/colour_query.hpp"
#include "pixelseek/messages.hpp"
#include "pixelseek/sampler.hpp"

namespace kx::pixelseek::bind {

namespace {
// Finds the pixels of an image that match a colour within a tolerance, and returns the first, all,
// or a spaced selection of them. The find functions load their image and parse a colour with a
// similarity, while the kernels take an array and ready-made levels; both then run the same scans.
// Host values are converted first, the scan runs with the interpreter lock released, and host
// results are built once it is held again.
constexpr long long kLevelLimit = 1LL << 20;

ColourTarget target_from_levels(pyb::handle r, pyb::handle g, pyb::handle b, pyb::handle tol) {
  // Levels are clamped, not masked as in parse_color: 300 stays 300 here, where parse_color would
  // make it 44.
  return ColourTarget{Rgb{clamp_level(host_int(r)), clamp_level(host_int(g)), clamp_level(host_int(b))},
                      clamp_level(host_int(tol))};
}

std::vector<Point> spaced_scan(const ImageView& v, const ColourTarget& t, long long limit, long long dist) {
  // No host object may be touched until this goes out of scope. The caller's ImageRef keeps the
  // viewed array alive meanwhile.
  kx::bind::GilRelease unlocked;
  return spaced_matches(v, t, limit, dist);
}

MatchIndices all_matches_unlocked(const ImageView& v, const ColourTarget& t) {
  kx::bind::GilRelease unlocked;
  return all_matches(v, t);
}

std::vector<Point> random_pick(const ImageView& v, const ColourTarget& t, long long limit, long long dist,
                               pyb::handle seed) {
  // A random choice needs every match before it starts, unlike the spaced scan, which works on the
  // image directly.
  const MatchIndices hits = all_matches_unlocked(v, t);
  if (hits.xs.empty()) return {};
  // The seed is a host object, so the generator is set up while the interpreter lock is still
  // held. With no matches the function has returned already and the seed is not looked at.
  HostRandom rng = host_random(seed);
  kx::bind::GilRelease unlocked;
  return spaced_in_random_order(hits, limit, dist, rng);
}

pyb::tuple index_arrays(const MatchIndices& m) {
  // Given no owner object, the array constructor copies the data, so the result does not depend on
  // the vectors in m.
  return pyb::make_tuple(pyb::array_t<std::int64_t>(static_cast<pyb::ssize_t>(m.xs.size()), m.xs.data()),
                         pyb::array_t<std::int64_t>(static_cast<pyb::ssize_t>(m.ys.size()), m.ys.data()));
}

pyb::tuple multi_kernel(pyb::handle bgr, pyb::handle tb, pyb::handle tg, pyb::handle tr, pyb::handle tol,
                        pyb::handle max_n, pyb::handle min_dist) {
  const ImageRef img = colour_image(as_array(bgr));
  // The kernel's arguments come in blue, green, red order, while the helper expects red first;
  // hence the swap.
  const ColourTarget t = target_from_levels(tr, tg, tb, tol);
  const long long n = host_int(max_n);
  if (n < 1) throw pyb::value_error("max_n must be at least 1");
  const std::vector<Point> kept = spaced_scan(img.view, t, n, host_int(min_dist));
  // The result has max_n rows whatever was found, and the count returned beside it tells how many
  // are real. With max_n 5 and two matches, rows 2 to 4 stay (0, 0), which could also be a true
  // position.
  pyb::array_t<std::int32_t> points(std::vector<pyb::ssize_t>{n, 2});
  // A new array's memory is not initialised, so the unused rows have to be zeroed.
  std::fill_n(points.mutable_data(), points.size(), 0);
  // This accessor does no bounds checks; the loop relies on the scan keeping to its limit of n
  // points.
  auto rows = points.mutable_unchecked<2>();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    rows(i, 0) = static_cast<std::int32_t>(kept[i].x);
    rows(i, 1) = static_cast<std::int32_t>(kept[i].y);
  }
  return pyb::make_tuple(points, kept.size());
}
}  // namespace

ImageRef colour_image(pyb::array a) {
  // The view is taken before the array is moved away. Moving passes on only the reference, so the
  // pixels stay where the view points.
  const ImageView v = colour_view(a);
  return ImageRef{std::move(a), v};
}

ImageRef load_colour_image(pyb::handle src) { return colour_image(as_array(load_bgr(src))); }

// Limits a value to plus or minus 1048576 before narrowing, so 5000000000 becomes 1048576 instead
// of wrapping, and the sum or difference of two such levels still fits an int.
int clamp_level(long long v) { return static_cast<int>(std::clamp(v, -kLevelLimit, kLevelLimit)); }

ColourTarget colour_target(pyb::handle color, pyb::handle sim) {
  const Rgb rgb = parse_color(color);
  return ColourTarget{rgb, sim_to_tolerance(host_float(sim))};
}

pyb::list point_list(const std::vector<Point>& points, Point origin) {
  pyb::list out;
  for (const Point& p : points) out.append(point_tuple(p, origin));
  return out;
}

std::optional<Point> first_match_unlocked(const ImageView& v, const ColourTarget& t) {
  kx::bind::GilRelease unlocked;
  return first_match(v, t);
}

pyb::object find_color(pyb::handle haystack, pyb::handle color, pyb::handle sim, pyb::handle origin,
                       pyb::handle /*use_numba: both paths are the same scan*/) {
  const ImageRef img = load_colour_image(haystack);
  // Colour, similarity and origin are all converted before the scan, so a bad argument raises
  // without a search.
  const ColourTarget t = colour_target(color, sim);
  const Point o = unpack_origin(origin);
  const std::optional<Point> hit = first_match_unlocked(img.view, t);
  if (!hit) return pyb::none();
  return point_tuple(*hit, o);
}

pyb::list find_color_points(pyb::handle haystack, pyb::handle color, pyb::handle sim, pyb::handle max_results,
                            pyb::handle min_dist, pyb::handle origin, pyb::handle /*use_numba*/,
                            pyb::handle random_pick_flag, pyb::handle seed) {
  const ImageRef img = load_colour_image(haystack);
  const ColourTarget t = colour_target(color, sim);
  const Point o = unpack_origin(origin);
  // A limit of 0 or less means one point here, where the multi kernel raises an error; a negative
  // distance counts as 0.
  const long long n = std::max(1LL, host_int(max_results));
  const long long dist = std::max(0LL, host_int(min_dist));
  if (truthy(random_pick_flag)) return point_list(random_pick(img.view, t, n, dist, seed), o);
  return point_list(spaced_scan(img.view, t, n, dist), o);
}

void bind_colour_search(pyb::module_& m) {
  m.def("find_color", &find_color);
  m.def("find_color_points", &find_color_points);
  m.def("match_color_xy", [](pyb::handle hay, pyb::handle r, pyb::handle g, pyb::handle b, pyb::handle tol) {
    const ImageRef img = colour_image(as_array(hay));
    return index_arrays(all_matches_unlocked(img.view, target_from_levels(r, g, b, tol)));
  });
  m.def("scan_color", [](pyb::handle bgr, pyb::handle tb, pyb::handle tg, pyb::handle tr, pyb::handle tol) {
    const ImageRef img = colour_image(as_array(bgr));
    const std::optional<Point> hit = first_match_unlocked(img.view, target_from_levels(tr, tg, tb, tol));
    // A miss is (-1, -1), a position no pixel has, where find_color returns None.
    return hit ? point_tuple(hit->x, hit->y) : point_tuple(-1, -1);
  });
  m.def("scan_color_multi", &multi_kernel);
  // Takes any arguments, so it can be called with any kernel's signature and still gives its own
  // message.
  m.def("numba_unavailable", [](pyb::args, pyb::kwargs) -> pyb::object {
    throw std::runtime_error(std::string(msg::kNumbaMissing));
  });
  m.def("pick_color_points_scan", [](pyb::handle hay, pyb::handle r, pyb::handle g, pyb::handle b, pyb::handle tol,
                                     pyb::handle limit, pyb::handle dist, pyb::handle ox, pyb::handle oy) {
    const ImageRef img = colour_image(as_array(hay));
    const ColourTarget t = target_from_levels(r, g, b, tol);
    const Point o{host_int(ox), host_int(oy)};
    // Limit and distance go to the scan as given, without the lower bounds that find_color_points
    // applies.
    return point_list(spaced_scan(img.view, t, host_int(limit), host_int(dist)), o);
  });
  m.def("pick_color_points_random",
        [](pyb::handle hay, pyb::handle r, pyb::handle g, pyb::handle b, pyb::handle tol, pyb::handle limit,
           pyb::handle dist, pyb::handle ox, pyb::handle oy, pyb::handle seed) {
          const ImageRef img = colour_image(as_array(hay));
          const ColourTarget t = target_from_levels(r, g, b, tol);
          const Point o{host_int(ox), host_int(oy)};
          return point_list(random_pick(img.view, t, host_int(limit), host_int(dist), seed), o);
        });
}

}  // namespace kx::pixelseek::bind
