// The saved archive landing on disk.
#include "bindings/common/python_values.hpp"
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/landing.hpp"

namespace kx::goodsmemo::bind {

void bind_landing(ImplTable& t) {
  // `since` arrives as a bare handle so that its conversion happens inside the try: None or a text
  // there gives False, where a double parameter would raise a TypeError before the body ran.
  t.def("_zip_mtime_ok", [](pyb::handle path, pyb::handle since) {
    try {
      const auto p = path_in(path);
      return p && zip_mtime_ok(*p, since.cast<double>());
    } catch (const std::exception&) {
      return false;
    }
  });
  t.def("_latest_zip_under", [](pyb::handle base_dir, double since) {
    // A base that yields no path gives None without a search.
    const auto dir = path_in(base_dir);
    return dir ? optional_path_out(latest_zip_under(*dir, since)) : pyb::none();
  });
  t.def("_find_fresh_zip_candidate", [](pyb::handle saved_path, const std::vector<std::string>& search_dirs,
                                        double since) {
    return optional_path_out(find_fresh_zip_candidate(path_in(saved_path), search_dirs, since));
  });
  t.def("_wait_saved_zip_ready", [](pyb::handle saved_path, std::optional<Text> current_dir, double save_begin_ts,
                                    Hwnd miniapp_hwnd, std::optional<double> timeout) {
    // A None folder becomes an empty text, but a missing saved path or timeout stays an empty
    // optional, which the wait can tell from a given value.
    LandingRequest request{path_in(saved_path), current_dir.value_or(Text()), save_begin_ts, miniapp_hwnd,
                           timeout};
    return optional_path_out(wait_saved_zip_ready(module_env(), request));
  });
  t.def("_wait_zip_download_complete",
        [](pyb::handle path, std::optional<double> timeout, std::optional<double> stable_seconds,
           std::optional<double> since, Hwnd miniapp_hwnd) {
          // No path reaches the wait as an empty string, not as an error.
          return wait_zip_download_complete(module_env(), path_in(path).value_or(""), timeout, stable_seconds, since,
                                            miniapp_hwnd);
        });
  t.def("_wait_zip_file_ready", [](pyb::handle path, std::optional<double> timeout, std::optional<double> since,
                                   Hwnd miniapp_hwnd) {
    // Truth is asked before path_in reads the value, so an empty str or 0 is False without being
    // treated as a path. An error raised by the object's own __bool__ still reaches the caller.
    const bool empty = path.is_none() || !kx::bind::truthy(path);
    if (empty) return false;
    return wait_zip_file_ready(module_env(), path_in(path).value_or(""), timeout, since, miniapp_hwnd);
  });
}

}  // namespace kx::goodsmemo::bind
