// The pro note's own operations: title and body, the one-key download, the
// archive waits and lookup, and the entry with its result record.
#include "bindings/common/casters.hpp"
#include "bindings/deskops/module_support.hpp"
#include "bindings/goodsmemo_max/context.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo_max/archive_wait.hpp"
#include "goodsmemo_max/detail_text.hpp"
#include "goodsmemo_max/one_key_download.hpp"
#include "goodsmemo_max/pipeline.hpp"

namespace kx::goodsmemo_max::bind {

namespace {

// None becomes an empty string, so the waits below get a plain string in either case.
std::string path_text(pyb::handle path) { return path_in(path).value_or(std::string()); }

}  // namespace

void bind_detail(ImplTable& t) {
  t.def("_is_unwanted_text", [](std::optional<Text> text) { return is_unwanted_text(text.value_or(Text())); });
  // The index found refers to positions in the caller's sequence, so the controls are converted
  // one for one and in order; skipping an item here would shift the answer.
  t.def("_find_anchor_index", [](kx::bind::ItemSequence controls) {
    Controls list;
    for (pyb::handle c : controls.items)
      list.push_back(kx::bind::control_from_python(pyb::reinterpret_borrow<pyb::object>(c)));
    return find_anchor_index(module_env(), list);
  });
  t.def("_extract_title_and_content", [](Hwnd hwnd) {
    // The pair goes back as a tuple with the title first.
    const auto [title, body] = extract_title_and_content(module_env(), hwnd);
    return pyb::make_tuple(title, body);
  });
}

void bind_download(ImplTable& t) {
  t.def("_download_zip_via_dialog", [](Hwnd hwnd) {
    // No path from the core becomes None, which is how Python callers tell a failed download from
    // a saved archive.
    auto path = download_zip_via_dialog(module_env(), hwnd);
    return path ? path_out(*path) : pyb::none();
  });
  t.def("_click_bottom_download",
        [](Hwnd hwnd, double timeout) { return click_bottom_download(module_env(), hwnd, timeout); });
  t.def("_click_one_key_download",
        [](Hwnd hwnd, double timeout) { return click_one_key_download(module_env(), hwnd, timeout); });
  // The control is taken as an object and converted inside the call, so errors from the conversion
  // reach the caller.
  t.def("_try_click",
        [](pyb::object ctrl) { return try_click(kx::bind::control_from_python(std::move(ctrl))); });
  t.def("_send_enter", [] { send_enter(); });
}

void bind_archive_wait(ImplTable& t) {
  t.def("_wait_path_exists", [](pyb::handle path, double timeout) { return wait_path_exists(path_text(path), timeout); });
  // The timeout and the stable period come from the caller's arguments, even though the
  // environment passed along also carries values for both.
  t.def("_wait_zip_download_complete", [](pyb::handle path, double timeout, double stable_seconds) {
    return wait_zip_download_complete(module_env(), path_text(path), timeout, stable_seconds);
  });
  t.def("_find_zip_by_name_in_common_dirs",
        [](std::optional<Text> file_name, double since, std::optional<std::vector<std::optional<std::string>>> extra) {
          // Keeps "no extra folders given" (nullopt) apart from a list that was given. None items
          // are dropped: [None, "D:/x"] leaves one folder, and [None] leaves a list that is
          // present but empty.
          std::optional<std::vector<std::string>> dirs;
          if (extra) {
            dirs.emplace();
            for (const auto& d : *extra) {
              if (d) dirs->push_back(*d);
            }
          }
          // A None file name is passed as empty text.
          auto found = find_zip_by_name_in_common_dirs(module_env(), file_name.value_or(Text()), since, dirs);
          return found ? path_out(*found) : pyb::none();
        });
}

void bind_pipeline(ImplTable& t) {
  t.def("process_goodsmemo_max_miniapp", [] {
    // Runs the whole flow and takes no window from the caller; the environment is read once, so
    // settings changed during the run are not picked up by it.
    const ProNote note = process_goodsmemo_max_miniapp(module_env());
    std::vector<std::filesystem::path> media = note.pictures;
    // Pictures come first and videos after them, each in the note's order: with 3 pictures and 2
    // videos, the videos take positions 3 and 4 of the result's media.
    media.insert(media.end(), note.videos.begin(), note.videos.end());
    return kx::bind::deskops::miniapp_result(note.texts, media);
  });
}

}  // namespace kx::goodsmemo_max::bind
