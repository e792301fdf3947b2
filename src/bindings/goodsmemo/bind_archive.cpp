// Saved archives: unpacking into a fresh folder, and the media split.
#include "bindings/goodsmemo/bind_flow.hpp"
#include "goodsmemo/archive.hpp"

namespace kx::goodsmemo::bind {

namespace {

std::string utf8_of(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

pyb::list paths_out(const std::vector<fs::path>& files) {
  pyb::list out;
  for (const fs::path& f : files) out.append(path_out(utf8_of(f)));
  return out;
}

fs::path path_of(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

}  // namespace

void bind_archive(ImplTable& t) {
  t.def("_extract_zip_file", [](pyb::handle zip_path, bool keep_archive) {
    const std::optional<std::string> path = path_in(zip_path);
    const Extraction e = extract_zip_file(path ? std::optional<fs::path>(path_of(*path)) : std::nullopt, keep_archive,
                                          module_env().log);
    return pyb::make_tuple(e.folder ? path_out(utf8_of(*e.folder)) : pyb::none(), paths_out(e.media));
  });
  // The caller's own path objects come back, each list in input order.
  t.def("_split_media_by_type", [](pyb::iterable media_files) {
    pyb::list pictures, videos;
    for (pyb::handle item : media_files) {
      try {
        const std::optional<std::string> path = path_in(item);
        if (!path) continue;
        const std::string suffix = lower_suffix(path_of(*path));
        if (is_picture_suffix(suffix)) pictures.append(item);
        else if (is_video_suffix(suffix)) videos.append(item);
      } catch (const std::exception&) {
        continue;  // an item that is no path
      }
    }
    return pyb::make_tuple(pictures, videos);
  });
}

}  // namespace kx::goodsmemo::bind
