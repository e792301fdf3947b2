// The screen captor: region normalisation, back-end order and preference,
// status reports, one capture under the captor's lock, the calling thread's
// captor and the module-level capture functions.
#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bindings/pixelseek/natives.hpp"
#include "pixelseek/virtual_desktop.hpp"
#include "pixelseek/messages.hpp"

namespace kx::pixelseek::bind {

namespace {
// Turns a region and a back-end preference into one screen grab, trying the back ends in order
// until one yields pixels. The module-level functions take the calling thread's captor, normalise
// the region and end in capture_normalised, which holds that captor's lock while it grabs. The
// preference and the failure flags are attributes of the host's captor object, shared with the
// code that creates the camera and the grabber. The status functions read the same attributes but
// take no picture.
constexpr std::size_t kRegionValues = 4;

// Text of a normalised preference, or "" for none (or for a value that is
// no text and so names no back end).
std::string preference_text(const pyb::object& p) {
  return pyb::isinstance<pyb::str>(p) ? p.cast<std::string>() : std::string();
}

// The text of an exact str that strip() and lower() would return unchanged
// (ASCII without blanks or capitals, as "mss" or "dxcam"), read without
// calling them; no value for anything else.
std::optional<std::string_view> already_normalised(const pyb::object& p) {
  // Only an exact str qualifies, since a subclass could override strip() or lower(). ASCII text is
  // stored one byte per character, so its data can be viewed as char without a copy; the view is
  // valid only while the str lives.
  if (!PyUnicode_CheckExact(p.ptr()) || !PyUnicode_IS_ASCII(p.ptr())) return std::nullopt;
  const std::string_view text(static_cast<const char*>(PyUnicode_DATA(p.ptr())),
                              static_cast<std::size_t>(PyUnicode_GET_LENGTH(p.ptr())));
  const bool normal = std::none_of(text.begin(), text.end(), [](char c) {
    // The last test catches control characters such as 0x1C, which the host's strip() removes but
    // isspace does not report.
    return std::isspace(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)) || c < ' ';
  });
  return normal ? std::optional<std::string_view>(text) : std::nullopt;
}

std::array<Backend, 3> order_for(pyb::handle self, pyb::handle prefer) {
  // A truthy argument wins for this call only; None or "" falls back to the captor's stored
  // preference.
  pyb::object chosen = truthy(prefer) ? pyb::reinterpret_borrow<pyb::object>(prefer) : self.attr("_preferred");
  if (!truthy(chosen)) return backend_order("");
  if (const std::optional<std::string_view> text = already_normalised(chosen)) return backend_order(*text);
  // Reached by text that needs work, such as " MSS " becoming "mss", and by values that are not
  // plain text; one without strip() raises here.
  pyb::object p = chosen.attr("strip")().attr("lower")();
  return backend_order(preference_text(p));
}

pyb::object grab_with(pyb::handle self, Backend b, const Region& r) {
  switch (b) {
    case Backend::Dxcam:
      return capture_dxcam(self, r);
    case Backend::Mss:
      return capture_mss(self, r);
    case Backend::Pil:
      return capture_pil(r);
  }
  return capture_pil(r);
}

void mark_failed(pyb::handle self, Backend b) {
  // Pillow has no flag, so it is tried afresh each time. ensure_backend looks at a flag only while
  // its slot is None, so a camera or grabber that already exists is still used by later captures,
  // while active_backend passes over it.
  if (b == Backend::Dxcam) self.attr("_dxcam_failed") = true;
  if (b == Backend::Mss) self.attr("_mss_failed") = true;
}

bool empty_grab(const pyb::object& grabbed) {
  // None must be ruled out first, because the borrow does not check the type. A size of 0 means
  // that some dimension is zero.
  return grabbed.is_none() || pyb::reinterpret_borrow<pyb::array>(grabbed).size() == 0;
}

void set_preferred(pyb::handle self, pyb::handle backend) {
  // "auto" and the empty text already come back as no preference.
  pyb::object b = normalise_preference(backend);
  // The check comes before the assignment, so a rejected name leaves the earlier preference in
  // force. The message shows the value as the caller wrote it, not its normalised form.
  if (!b.is_none() && !backend_from_name(preference_text(b))) {
    throw pyb::value_error(std::string(msg::kUnknownBackend) + host_repr(backend));
  }
  self.attr("_preferred") = b;
}

std::string active_backend(pyb::handle self) {
  pyb::object preferred = self.attr("_preferred");
  std::vector<std::string> candidates;
  if (truthy(preferred)) {
    // A preference is the sole candidate; the default order is not mixed in until the last loop.
    candidates.push_back(host_str(preferred));
  } else {
    for (Backend b : kDefaultOrder) candidates.emplace_back(backend_name(b));
  }
  for (const std::string& name : candidates) {
    // The flag is read before probe, which spares an import for a back end that has already
    // failed.
    if (name == "dxcam" && !truthy(self.attr("_dxcam_failed")) && probe(name)) return name;
    if (name == "mss" && !truthy(self.attr("_mss_failed")) && probe(name)) return name;
    if (name == "pil" && probe(name)) return name;
  }
  // No candidate qualified, so the flags are ignored here and the first back end whose module
  // imports is named, even one that has failed before.
  for (Backend b : kDefaultOrder) {
    if (probe(std::string(backend_name(b)))) return std::string(backend_name(b));
  }
  return "none";
}

pyb::dict backend_status(pyb::handle self) {
  pyb::dict st;
  pyb::object preferred = self.attr("_preferred");
  st["preferred"] = truthy(preferred) ? preferred : pyb::str("auto");
  // True says only that the module can be imported, not that a grab would succeed.
  for (Backend b : kDefaultOrder) st[pyb::str(std::string(backend_name(b)))] = probe(std::string(backend_name(b)));
  st["active"] = active_backend(self);
  st.attr("update")(perf_status());
  return st;
}

pyb::list backend_order_list(pyb::handle self, pyb::handle prefer) {
  pyb::list out;
  for (Backend b : order_for(self, prefer)) out.append(pyb::str(std::string(backend_name(b))));
  return out;
}
}  // namespace

Region normalize_region(pyb::handle region) {
  if (region.is_none()) {
    const std::optional<Region> desktop = virtual_desktop();
    return widen_to_one_pixel(desktop.value_or(kFallbackDesktop));
  }
  // A value without a length raises the host's own error here, before the message about four
  // values can apply.
  if (pyb::len(region) != kRegionValues) {
    throw pyb::value_error(std::string(msg::kRegionNeedsFour) + host_repr(region));
  }
  pyb::sequence items = pyb::reinterpret_borrow<pyb::sequence>(region);
  return widen_to_one_pixel(Region{host_int(items[0]), host_int(items[1]), host_int(items[2]), host_int(items[3])});
}

Grab capture(pyb::handle captor, pyb::handle region, pyb::handle prefer) {
  return capture_normalised(captor, normalize_region(region), prefer);
}

Grab capture_normalised(pyb::handle captor, const Region& r, pyb::handle prefer) {
  // Worked out before locking, so a preference that raises does so without waiting for the lock or
  // marking a back end failed.
  const std::array<Backend, 3> order = order_for(captor, prefer);
  std::vector<std::string> errors;
  {
    // Held over the whole loop, so that creating, using and flagging the captor's back ends is not
    // interleaved with another capture on it. The scope ends before the final throw.
    HostLockGuard held(captor.attr("_lock"));
    for (Backend b : order) {
      const std::string name(backend_name(b));
      try {
        pyb::object grabbed = grab_with(captor, b, r);
        // Thrown so that an empty picture takes the same path as a failed grab: noted, flagged,
        // and followed by the next back end.
        if (empty_grab(grabbed)) throw std::runtime_error(std::string(msg::kEmptyGrab));
        // The origin ties pixels to the screen: with a region at (100, 50), pixel (3, 4) lies at
        // (103, 54).
        return Grab{pyb::reinterpret_borrow<pyb::array>(grabbed), Point{r.x, r.y}, name};
      } catch (pyb::error_already_set& e) {
        // The host's error type is itself a std::exception, so its handler has to stand first.
        errors.push_back(name + ": " + error_text_or_rethrow(e));
      } catch (const std::exception& e) {
        errors.push_back(name + ": " + e.what());
      }
      // Reached only after a caught failure, since a good grab has already returned.
      mark_failed(captor, b);
    }
  }
  throw std::runtime_error(all_failed_message(errors));
}

pyb::object get_captor() {
  pyb::object slots = module_attr("_CAPTORS");
  // The slot belongs to the calling thread: once filled, reading it needs no
  // lock.
  pyb::object captor = pyb::getattr(slots, "captor", pyb::none());
  if (!captor.is_none()) return captor;
  HostLockGuard held(module_attr("_CAPTOR_LOCK"));
  captor = pyb::getattr(slots, "captor", pyb::none());
  if (captor.is_none()) {
    captor = module_attr("ScreenCaptor")();
    // Stored only once the constructor has succeeded; after a failure the slot stays empty and the
    // next call tries again.
    slots.attr("captor") = captor;
  }
  return captor;
}

Grab capture_on_this_thread(const Region& r, pyb::handle prefer) {
  return capture_normalised(get_captor(), widen_to_one_pixel(r), prefer);
}

pyb::object capture_result(const Grab& g) {
  return module_attr("CaptureResult")(g.bgr, point_tuple(g.origin.x, g.origin.y), g.backend);
}

void bind_captor(pyb::module_& m) {
  m.def("normalize_region", [](pyb::handle region) {
    const Region r = normalize_region(region);
    return pyb::make_tuple(r.x, r.y, r.w, r.h);
  });
  m.def("backend_order", &backend_order_list);
  m.def("set_preferred", &set_preferred);
  m.def("active_backend", &active_backend);
  m.def("backend_status", &backend_status);
  m.def("capture", [](pyb::handle self, pyb::handle region, pyb::handle prefer) {
    return capture_result(capture(self, region, prefer));
  });
  m.def("get_captor", &get_captor);
  m.def("capture_region", [](pyb::handle x, pyb::handle y, pyb::handle w, pyb::handle h, pyb::handle prefer) {
    // Packed into a tuple so that the four values pass through the same conversion as a region
    // given whole.
    return capture_result(capture(get_captor(), pyb::make_tuple(x, y, w, h), prefer));
  });
  m.def("capture_bgr", [](pyb::handle x, pyb::handle y, pyb::handle w, pyb::handle h, pyb::handle prefer) {
    return capture(get_captor(), pyb::make_tuple(x, y, w, h), prefer).bgr;
  });
}

}  // namespace kx::pixelseek::bind
