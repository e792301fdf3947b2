// Thumbnails of the select page.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/thumbnails.hpp"

namespace kx::goodsmemo::bind {

namespace {

// The list bounds as the caller gave them: None, three numbers, or a value
// whose unpacking fails (kept as the error's text for the verdict).
BoundsArg bounds_in(pyb::handle y_bounds) {
  // Bad bounds do not raise here: the failure travels inside the result, and the thumbnail check
  // decides what to answer. None leaves given false, which keeps "no bounds" apart from "bounds
  // that could not be read".
  BoundsArg b;
  if (y_bounds.is_none()) return b;
  b.given = true;
  try {
    pyb::tuple t = pyb::tuple(pyb::reinterpret_borrow<pyb::object>(y_bounds));
    if (t.size() != 3) {
      // Worded like Python's own unpacking error: (10, 200) gives "not enough values to unpack
      // (expected 3, got 2)".
      b.error = std::string(t.size() < 3 ? "not enough" : "too many") + " values to unpack (expected 3, got " +
                std::to_string(t.size()) + ")";
      return b;
    }
    b.value = {t[0].cast<int>(), t[1].cast<int>(), t[2].cast<int>()};
  } catch (const std::exception& e) {
    // Reached when the value is not iterable, such as 5, or when an item does not convert to int.
    b.error = e.what();
  }
  return b;
}

pyb::tuple verdict_out(const Verdict& v) { return pyb::make_tuple(v.first, v.second); }

}  // namespace

void bind_thumbnails(ImplTable& t) {
  t.def("_is_media_thumbnail_image",
        [](pyb::handle ctrl, pyb::handle, OptionalControlList, pyb::handle y_bounds, bool quiet) {
          // The second argument and the control list are accepted for the shared signature but
          // play no part in this verdict.
          return verdict_out(is_media_thumbnail_image(module_env(), *control_in(ctrl), bounds_in(y_bounds), quiet));
        });
  t.def("_is_photo_thumbnail_image",
        [](pyb::handle ctrl, pyb::handle, OptionalControlList controls, pyb::handle y_bounds, bool quiet) {
          // The core gets a bare pointer into this local, so the list must stay alive until the
          // call returns; null means that the caller gave no list.
          const auto list = optional_controls_in(controls);
          return verdict_out(is_photo_thumbnail_image(module_env(), *control_in(ctrl), list ? &*list : nullptr,
                                                      bounds_in(y_bounds), quiet));
        });
  t.def("_is_video_thumbnail_nearby", [](pyb::handle ctrl, OptionalControlList controls) {
    // The conversions sit inside the try as well, so a control or list that cannot be converted
    // answers False instead of raising.
    try {
      const auto list = optional_controls_in(controls);
      return is_video_thumbnail_nearby(*control_in(ctrl), list ? &*list : nullptr);
    } catch (const std::exception&) {
      return false;
    }
  });
  t.def("_stable_image_feature", [](pyb::handle ctrl) { return stable_image_feature(*control_in(ctrl)); });
  t.def("_collect_select_page_media_images", [](Hwnd hwnd, OptionalControlList controls) {
    // One environment serves both the fetch and the collection, so the two steps work with the
    // same settings.
    const Env env = module_env();
    const Controls list = controls_or_fetch(env, hwnd, optional_controls_in(controls));
    return controls_out(collect_select_page_media_images(env, hwnd, list));
  });
}

}  // namespace kx::goodsmemo::bind
