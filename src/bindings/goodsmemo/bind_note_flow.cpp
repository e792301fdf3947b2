// The note download flow: the download paths and the entry's record.
#include "bindings/goodsmemo/bind_flow.hpp"
#include "goodsmemo/note_flow.hpp"

namespace kx::goodsmemo::bind {

namespace {

pyb::object file_out(const fs::path& p) {
  // u8string gives UTF-8 on every platform, where string() on Windows would use the active code
  // page. The copy below is needed because C++20 makes its characters char8_t.
  const std::u8string s = p.u8string();
  return path_out(std::string(s.begin(), s.end()));
}

pyb::list files_out(const std::vector<fs::path>& files) {
  pyb::list out;
  for (const fs::path& f : files) out.append(file_out(f));
  return out;
}

// {"texts", "images", "content"}: texts as str, files as pathlib.Path.
pyb::dict record_out(const MiniappRecord& record) {
  pyb::dict out;
  pyb::list texts, content;
  for (const Text& text : record.texts) texts.append(pyb::cast(text));
  pyb::list images = files_out(record.images);
  // Counts only the path elements, so the n-th path in the content is the n-th image, and both
  // lists hold the same object. For text, path, path the content takes images[0] and then
  // images[1]. The record must therefore list its images in content order, one for each path
  // element.
  std::size_t next_image = 0;
  for (const MiniappRecord::Element& e : record.content) {
    content.append(e.is_path ? images[next_image++] : pyb::object(pyb::cast(e.text)));
  }
  out["texts"] = texts;
  out["images"] = images;
  out["content"] = content;
  return out;
}

}  // namespace

void bind_note_flow(ImplTable& t) {
  t.def("_download_media_files", [](Hwnd hwnd) { return files_out(download_media_files(module_env(), hwnd)); });
  t.def("_download_selective_media_batches",
        [](Hwnd hwnd) { return files_out(download_selective_media_batches(module_env(), hwnd)); });
  t.def("process_goodsmemo_miniapp", []() { return record_out(process_goodsmemo_miniapp(module_env(), module_page_filters())); });
}

}  // namespace kx::goodsmemo::bind
