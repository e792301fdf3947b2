// The note downloader's services under the pro note's names and defaults:
// window search, control waits, clicks by name, clipboard, Save As and
// folders, page signature and content wait, unpacking, media split,
// restart prompt and close. Each is the shared core called with the pro
// note's parameters.
#include <filesystem>

#include "bindings/goodsmemo_max/context.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo/archive.hpp"
#include "goodsmemo/clipboard.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/landing.hpp"
#include "goodsmemo/named_click.hpp"
#include "goodsmemo/page_signature.hpp"
#include "goodsmemo/restart_close.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/window_search.hpp"
#include "goodsmemo_max/variant.hpp"

namespace kx::goodsmemo_max::bind {

namespace gm = kx::goodsmemo;
namespace fs = std::filesystem;

namespace {

// Lets the text functions below accept None, which they treat as empty text.
Text text_or_empty(const std::optional<Text>& text) { return text.value_or(Text()); }

// The counterpart of paths_in: an empty path goes out as None, so both directions keep one entry
// for each item.
pyb::list paths_out(const std::vector<fs::path>& paths) {
  pyb::list out;
  for (const auto& p : paths) out.append(path_out(p.string()));
  return out;
}

// A None item becomes an empty path instead of being dropped, so [None, "a.jpg"] gives two entries
// with the first one empty.
std::vector<fs::path> paths_in(pyb::handle files) {
  std::vector<fs::path> out;
  for (pyb::handle f : files) out.emplace_back(path_in(f).value_or(std::string()));
  return out;
}

}  // namespace

void bind_window(ImplTable& t) {
  t.def("_normalize_text", [](std::optional<Text> text) {
    // Covers the normalisation only. The argument is converted before the lambda runs, so a value
    // refused there still raises.
    try {
      return gm::normalize_text(gm::TextView(text_or_empty(text)));
    } catch (const std::exception&) {
      return Text();
    }
  });
  t.def("_is_editor_window_title",
        [](std::optional<Text> title) { return gm::is_editor_window_title(text_or_empty(title)); });
  // Called without the gm prefix, unlike its neighbours: the pro note brings its own match instead
  // of using the core's.
  t.def("_miniapp_window_matches", [](Hwnd hwnd) { return miniapp_window_matches(hwnd); });
  // The three mini-program searches take the same window_look(); a search given different
  // parameters could settle on another window than the others.
  t.def("_find_miniapp_hwnd", [] { return handle_or_none(gm::find_miniapp_hwnd(window_look())); });
  t.def("_list_children", [](Hwnd hwnd) { return gm::list_children(hwnd); });
  t.def("_find_child_miniapp_hwnd",
        [](Hwnd root) { return handle_or_none(gm::find_child_miniapp_hwnd(root, window_look())); });
  // The main window does not depend on the pro note's look, so the core's search runs with no
  // extra parameters.
  t.def("_find_wechat_main_hwnd", [] { return handle_or_none(gm::find_wechat_main_hwnd()); });
  t.def("_search_miniapp_hwnd",
        [](double timeout) { return handle_or_none(gm::search_miniapp_hwnd(module_env(), timeout, window_look())); });
}

void bind_controls(ImplTable& t) {
  t.def("_get_controls", [](Hwnd hwnd) { return controls_out(gm::get_controls(hwnd)); });
  t.def("_window_valid", [](Hwnd hwnd) { return gm::window_valid(hwnd); });
  t.def("_wait_controls_ready", [](Hwnd hwnd, double timeout, int min_controls) {
    // Minimum count and timeout are the caller's, so their defaults live in the Python signature
    // rather than here.
    return gm::wait_controls_ready(module_env(), hwnd, timeout, min_controls);
  });
  t.def("_wait_window_ready", [](Hwnd hwnd, double timeout) { return gm::wait_window_ready(module_env(), hwnd, timeout); });
  t.def("_find_clickable_controls", [](Hwnd hwnd, std::vector<Text> candidates) {
    // The controls found are wrapped again for Python; no match gives an empty list, not None.
    return controls_out(gm::find_clickable_controls(hwnd, candidates));
  });
  t.def("_wait_target_control", [](Hwnd hwnd, std::vector<Text> candidates, double timeout) {
    return controls_out(gm::wait_target_control(module_env(), hwnd, candidates, timeout, false));
  });
  t.def("_clear_clipboard_text", [] { gm::clear_clipboard_text(); });
  t.def("_read_clipboard_text", [] { return gm::read_clipboard_text(); });
  t.def("_send_ctrl_c", [] { gm::send_ctrl_c(); });
}

void bind_save_as(ImplTable& t) {
  // save_as_look() is given both here and to the folder lookup below, so the dialog is found and
  // read under the same description.
  t.def("_wait_save_file_dialog", [](double timeout) {
    return handle_or_none(gm::wait_save_file_dialog(module_env(), timeout, save_as_look()));
  });
  t.def("_extract_dialog_dir",
        [](Hwnd dialog) { return gm::extract_dialog_dir(module_env(), dialog, save_as_look()); });
  t.def("_user_dir", [](std::vector<std::string> parts) { return gm::user_dir(parts); });
  t.def("_common_download_dirs", [] { return gm::common_download_dirs(); });
  t.def("_resolve_display_name_to_path", [](std::optional<Text> raw_dir) {
    // module_env copies the display-name table for each call, so an entry added to the module's
    // dict counts from the next lookup.
    return gm::resolve_display_name_to_path(module_env(), text_or_empty(raw_dir));
  });
  t.def("_resolve_saved_zip_path", [](std::optional<Text> base_dir, std::optional<Text> raw_name) {
    // None for either part is passed as empty text; the core decides whether a path can be made of
    // it, and no path gives None.
    auto path = gm::resolve_saved_zip_path(module_env(), text_or_empty(base_dir), text_or_empty(raw_name));
    return path ? path_out(*path) : pyb::none();
  });
  // The return type is spelled out because the branches return different types, pyb::none and
  // pyb::object, from which a lambda cannot deduce one.
  t.def("_latest_zip_under", [](pyb::handle base_dir, double since) -> pyb::object {
    auto dir = path_in(base_dir);
    // Without a folder there is nothing to search, so the core is not called.
    if (!dir) return pyb::none();
    auto found = gm::latest_zip_under(*dir, since);
    return found ? path_out(*found) : pyb::none();
  });
}

void bind_flow_services(ImplTable& t) {
  t.def("_collect_state_signature", [](Hwnd hwnd) { return gm::collect_state_signature(hwnd); });
  // This wait takes a trace and a style instead of the whole environment, so both are made here
  // from the pro note's values.
  t.def("_wait_for_content_load", [](Hwnd hwnd, double timeout, int stable_checks) {
    const Env env = module_env();
    return gm::wait_for_content_load(hwnd, timeout, stable_checks, trace_of(env), content_load_style());
  });
  t.def("_extract_zip_file", [](pyb::handle zip_path) {
    const Env env = module_env();
    auto archive = path_in(zip_path);
    std::optional<fs::path> path;
    // None and "" both leave the path unset, so the core has one form of "no archive" to handle;
    // fs::path("") would count as a given path.
    if (archive && !archive->empty()) path = fs::path(*archive);
    const auto got = gm::extract_zip_file(path, false, env.log);
    // The folder may be None while the second item is still a list, so callers can unpack and loop
    // without a check.
    return pyb::make_tuple(got.folder ? path_out(got.folder->string()) : pyb::none(), paths_out(got.media));
  });
  t.def("_split_media_by_type", [](pyb::handle media_files) {
    const auto [pictures, videos] = gm::split_media_by_type(paths_in(media_files));
    // Pictures first, videos second; callers unpack by position.
    return pyb::make_tuple(paths_out(pictures), paths_out(videos));
  });
  t.def("_handle_restart_update_dialog", [](Hwnd hwnd, double timeout) {
    return gm::handle_restart_update_dialog(module_env(), hwnd, timeout, prompt_style());
  });
  t.def("_close_miniapp_window", [](std::optional<Hwnd> hwnd, double timeout) {
    // Used twice below, for the call and for its style, so both see the same settings.
    const Env env = module_env();
    // None closes with handle 0, the value that stands for no window.
    gm::close_miniapp_window(env, hwnd.value_or(0), timeout, close_style(env));
  });
}

}  // namespace kx::goodsmemo_max::bind
