/*
 * Turns the text of a folder box into a path by trying readings in a fixed order. An existing
 * absolute path wins, then a whole display name, then a display name before the first separator,
 * and last the Desktop. Display names map to English folder names under the home folder, and a
 * folder built that way is not checked for existence.
 */
#include "deskops/shell_folders.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace kx::deskops {

namespace fs = std::filesystem;
using kx::py::T;

namespace {

// HOME wins over the password database. With neither, the result is a literal "~", which nothing
// here expands.
std::string home() {
  if (const char* h = std::getenv("HOME"); h != nullptr) return h;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "~";
}

// Display names of the standard folders (Chinese, then English).
const std::map<Text, const char*>& display_folders() {
  static const std::map<Text, const char*> table = {
      {T("桌面"), "Desktop"},  {T("Desktop"), "Desktop"},     {T("下载"), "Downloads"}, {T("Downloads"), "Downloads"},
      {T("文档"), "Documents"}, {T("我的文档"), "Documents"}, {T("Documents"), "Documents"},
      {T("图片"), "Pictures"}, {T("Pictures"), "Pictures"},   {T("视频"), "Videos"},    {T("Videos"), "Videos"},
      {T("音乐"), "Music"},    {T("Music"), "Music"},
  };
  return table;
}

// The match is exact and case-sensitive, so "downloads" gives nullopt and the caller goes on to
// its next reading.
std::optional<Text> folder_of(const Text& name) {
  const auto& table = display_folders();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return user_dir({it->second});
}

Text join(const Text& folder, const Text& tail) {
  return kx::py::from_utf8((fs::path(kx::py::to_utf8(folder)) / kx::py::to_utf8(tail)).string());
}

}  // namespace

Text user_dir(std::initializer_list<const char*> parts) {
  fs::path path(home());
  for (const char* part : parts) path /= part;
  return kx::py::from_utf8(path.string());
}

Text resolve_display_name_to_path(const Text& raw_dir) {
  Text text = kx::py::rstrip(kx::py::strip(kx::py::strip(raw_dir), T("\"")), T("\\/"));
  if (!text.empty()) {
    std::error_code ec;
    fs::path path(kx::py::to_utf8(text));
    // The error_code overload makes a failed lookup count as absent instead of throwing.
    if (path.is_absolute() && fs::exists(path, ec)) return text;
  }
  if (auto folder = folder_of(text)) return *folder;
  const Text separator = kx::py::from_utf8(std::string(1, fs::path::preferred_separator));
  // One split at most keeps deeper levels together: "下载/a/b" gives "下载" and "a/b", hence
  // Downloads/a/b under home.
  auto parts = kx::py::split(text, separator, 1);
  if (parts.size() < 2 && kx::py::contains(text, T("/"))) parts = kx::py::split(text, T("/"), 1);
  if (parts.size() == 2) {
    if (auto folder = folder_of(parts[0])) return parts[1].empty() ? *folder : join(*folder, parts[1]);
  }
  return user_dir({"Desktop"});
}

}  // namespace kx::deskops
