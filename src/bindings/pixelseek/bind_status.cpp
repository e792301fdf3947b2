// Capability report and back-end preferences: has_numba, has_dxcam,
// perf_status, resolve_prefer_for_color, resolve_prefer_for_pic.
#include "bindings/pixelseek/natives.hpp"
#include "pixelseek/messages.hpp"

namespace kx::pixelseek::bind {

// Tries the real import. Any ordinary exception counts as absent, not just a missing package,
// because a library can also fail while it loads.
bool has_dxcam() {
  try {
    pyb::module_::import("dxcam");
    return true;
  } catch (pyb::error_already_set& e) {
    // Called for its rethrow alone, so that a KeyboardInterrupt still gets out; the text is
    // dropped.
    error_text_or_rethrow(e);
    return false;
  }
}

bool has_numba() { return truthy(module_attr("_HAS_NUMBA")); }

// Without dxcam the state is paired and the policy automatic, whatever numba is. With both it is
// paired; with dxcam alone it is downgraded, and only then does `warn` hold a text.
pyb::dict perf_status() {
  const bool dx = has_dxcam();
  const bool nb = has_numba();
  const bool downgraded = dx && !nb;
  pyb::dict st;
  st["dxcam"] = dx;
  st["numba"] = nb;
  st["paired"] = !dx || nb;
  st["warn"] = downgraded ? msg::kDxcamWithoutNumba : std::string_view();
  st["color_backend_policy"] = !dx ? msg::kPolicyAuto : (nb ? msg::kPolicyPaired : msg::kPolicyDowngraded);
  return st;
}

// "  DXCam " becomes "dxcam", while "   " is empty after trimming and gives None, as " AUTO "
// does. A non-empty value that lacks strip() raises an attribute error.
pyb::object normalise_preference(pyb::handle prefer) {
  pyb::object p = truthy(prefer) ? pyb::reinterpret_borrow<pyb::object>(prefer) : pyb::str("");
  p = p.attr("strip")().attr("lower")();
  if (!truthy(p)) return pyb::none();
  if (pyb::isinstance<pyb::str>(p) && p.cast<std::string>() == "auto") return pyb::none();
  return p;
}

pyb::tuple resolve_prefer_for_color(pyb::handle prefer) {
  pyb::object p = normalise_preference(prefer);
  pyb::dict st = perf_status();
  if (truthy(st["dxcam"]) && !truthy(st["numba"])) {
    // With dxcam but no numba, None and "dxcam" both turn into "mss". Another choice such as "pil"
    // is kept, yet the warning is returned with it too.
    const bool wants_dxcam = p.is_none() || (pyb::isinstance<pyb::str>(p) && p.cast<std::string>() == "dxcam");
    return pyb::make_tuple(wants_dxcam ? pyb::object(pyb::str("mss")) : p, st["warn"]);
  }
  return pyb::make_tuple(p, "");
}

// Resolving a result again changes nothing: "mss" stays "mss", so callers may pass on a value that
// was already resolved.
pyb::object colour_preference(pyb::handle prefer) { return resolve_prefer_for_color(prefer)[0]; }

void bind_status(pyb::module_& m) {
  m.def("has_dxcam", &has_dxcam);
  m.def("perf_status", &perf_status);
  m.def("resolve_prefer_for_color", &resolve_prefer_for_color);
  m.def("resolve_prefer_for_pic",
        [](pyb::handle prefer) { return pyb::make_tuple(normalise_preference(prefer), ""); });
}

}  // namespace kx::pixelseek::bind
