/*
 * Finds the system's save dialog, reads the folder it shows, presses its Save button and works out
 * the full path of the zip. The folder has to be read while the dialog is still open, so
 * extract_dialog_dir belongs before click_save_button. Folder texts go through
 * resolve_display_name_to_path, which accepts real paths and display names such as "下载" and falls
 * back on the Desktop. The path functions only compute a result; they neither create folders nor
 * confirm that the zip exists.
 */
#include "goodsmemo/save_as.hpp"

#include <filesystem>
#include <system_error>

#include "common/file_names.hpp"
#include "common/home.hpp"
#include "common/pysem/text.hpp"
#include "goodsmemo/timings.hpp"
#include "platform/wait.hpp"

namespace kx::goodsmemo {

namespace fs = std::filesystem;
namespace py = kx::py;
using kx::platform::current;

namespace {

constexpr TextView kSeparators = U"\\/";

// Blanks go first so that the quotes are at the ends and can be stripped. Blanks inside the quotes
// stay.
Text quotes_and_blanks_trimmed(TextView raw) { return py::strip(py::strip(raw), U"\""); }

// Exactly a letter and a colon: "C:" passes, "C:\" does not.
bool is_drive(TextView d) { return d.size() == 2 && d[1] == U':' && py::isalpha(d.substr(0, 1)); }

// The address text without trailing separators; a root ("C:\", "/") keeps
// its separator so that it still names the root.
Text folder_text(TextView raw) {
  const Text trimmed = quotes_and_blanks_trimmed(raw);
  Text d = py::rstrip(trimmed, kSeparators);
  // For "C:\" the strip leaves "C:", a bare drive, so the character at index 2, the backslash, is
  // put back. "/" becomes empty and is restored the same way, while "C:\work\" stays "C:\work". A
  // "C:" typed without a separator gets none.
  if (d.size() < trimmed.size() && (d.empty() || is_drive(d))) d.push_back(trimmed[d.size()]);
  return d;
}

// Relative paths are refused, since they would depend on the current directory. With the error
// code an unreadable path counts as absent instead of throwing.
bool is_existing_absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  return p.is_absolute() && fs::exists(p, ec);
}

// Joining an empty path would add a trailing separator, so that case returns the folder as it is.
std::string joined(const std::string& folder, const std::string& rest) {
  return rest.empty() ? folder : (fs::path(folder) / fs::path(rest)).string();
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again. The key must not be empty, as an empty key matches everywhere.
std::string replace_all(std::string text, const std::string& key, const std::string& value) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace

std::string user_dir(const std::vector<std::string>& parts) {
  fs::path p(home_folder());
  for (const auto& part : parts) p /= part;
  return p.string();
}

std::vector<std::string> common_download_dirs() {
  return {user_dir({"Desktop"}), user_dir({"Downloads"}), user_dir({"Documents"})};
}

// Chinese and English names lead to the same folders, so a dialog in either language can be
// resolved.
DisplayNames default_display_names() {
  const std::string desktop = user_dir({"Desktop"}), downloads = user_dir({"Downloads"}),
                    documents = user_dir({"Documents"}), pictures = user_dir({"Pictures"}),
                    videos = user_dir({"Videos"}), music = user_dir({"Music"});
  return {{U"桌面", desktop},      {U"Desktop", desktop},     {U"下载", downloads},   {U"Downloads", downloads},
          {U"文档", documents},    {U"我的文档", documents},  {U"Documents", documents}, {U"图片", pictures},
          {U"Pictures", pictures}, {U"视频", videos},         {U"Videos", videos},    {U"音乐", music},
          {U"Music", music}};
}

// Titles are tried in the order of `look.titles`. A hidden window does not count, and a lookup
// that throws only moves on to the next title.
Hwnd peek_save_file_dialog(const SaveAsLook& look) {
  for (const auto& title : look.titles) {
    try {
      const Hwnd h = current().FindWindow(look.dialog_class, title);
      if (h != 0 && current().IsWindowVisible(h)) return h;
    } catch (const std::exception&) {
    }
  }
  return 0;
}

Hwnd wait_save_file_dialog(const Env& env, double timeout, const SaveAsLook& look) {
  const kx::platform::Deadline deadline(timeout);
  double last_log = 0.0;
  while (!deadline.expired()) {
    // Looks before pausing, so a dialog that is already open is returned without delay.
    if (const Hwnd h = peek_save_file_dialog(look)) return h;
    const double now = kx::platform::now();
    if (now - last_log >= timing::kDialogProgressEvery) {
      const long left = static_cast<long>(deadline.remaining());
      env.log.s("等待系统保存对话框… 剩余约" + std::to_string(left) + "s");
      last_log = now;
    }
    kx::platform::pause(timing::kDialogPollPause);
  }
  env.log.s("等待系统保存对话框超时");
  return 0;
}

// If no child gives an address, the empty text resolves to the Desktop, so the caller always gets
// a folder.
std::string extract_dialog_dir(const Env& env, Hwnd dialog, const SaveAsLook& look) {
  Text address;
  try {
    for (Hwnd child : current().EnumChildWindows(dialog)) {
      Text cls, title;
      try {
        cls = current().GetClassName(child);
        title = current().GetWindowText(child);
      } catch (const std::exception&) {
        // A child may vanish during the enumeration; losing it must not end the search.
        continue;
      }
      // Class and prefix must both match. A child of the right class with another title is passed
      // over, and the next one is tried.
      if (cls != look.address_class) continue;
      bool found = false;
      for (const auto& prefix : look.address_prefixes) {
        if (py::startswith(title, prefix)) {
          address = py::strip(py::replace(title, prefix, U""));
          found = true;
          break;
        }
      }
      if (found) break;
    }
  } catch (const std::exception&) {
  }
  const std::string folder = resolve_display_name_to_path(env, address);
  // Logged only when resolving changed the text, for example when a display name became a path.
  if (!address.empty() && py::to_utf8(address) != folder) {
    env.log.d(replace_all(replace_all(look.restored_line, "{address}", py::to_utf8(address)), "{folder}", folder));
  }
  return folder;
}

bool click_save_button(Hwnd dialog, const SaveAsLook& look) {
  auto& p = current();
  try {
    // Control id 1 is the standard id of a dialog's default OK button, so this works in any
    // display language. The captions below are needed only when it is missing or the call throws.
    if (const Hwnd item = p.GetDlgItem(dialog, 1)) {
      // True means that the click was posted, not that the file has been saved.
      p.PostMessage(item, kx::platform::BM_CLICK, 0, 0);
      return true;
    }
  } catch (const std::exception&) {
  }
  for (const auto& caption : look.save_captions) {
    try {
      if (const Hwnd button = p.FindWindowEx(dialog, 0, Text(U"Button"), caption)) {
        p.PostMessage(button, kx::platform::BM_CLICK, 0, 0);
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  return false;
}

// Tries an existing absolute path, then the whole text as a display name, then its first part as
// one, and last the Desktop. With "下载" in the table, "下载\zips" is cut at index 2 and gives the
// Downloads folder joined with "zips". An absolute path that does not exist, such as "X:\gone",
// ends at the Desktop unless the table knows "X:".
std::string resolve_display_name_to_path(const Env& env, TextView raw_dir) {
  const std::string desktop = user_dir({"Desktop"});
  const Text d = folder_text(raw_dir);
  if (d.empty()) return desktop;
  const std::string d8 = py::to_utf8(d);
  try {
    // Checked before the table, so a real folder wins over a display name. Building the path can
    // still throw, hence the try.
    if (is_existing_absolute(d8)) return d8;
  } catch (const std::exception&) {
  }
  if (auto it = env.display_names.find(d); it != env.display_names.end()) return it->second;
  auto cut = d.find(U'\\');
  // The backslash has priority. A forward slash is used only if there is no backslash or nothing
  // follows it, so "Desktop/a" splits into "Desktop" and "a".
  if ((cut == Text::npos || cut + 1 == d.size()) && d.find(U'/') != Text::npos) cut = d.find(U'/');
  const Text head = cut == Text::npos ? d : d.substr(0, cut);
  const Text rest = cut == Text::npos ? Text() : d.substr(cut + 1);
  if (auto it = env.display_names.find(head); it != env.display_names.end()) {
    return joined(it->second, py::to_utf8(rest));
  }
  return desktop;
}

std::optional<std::string> resolve_saved_zip_path(const Env& env, TextView base_dir, TextView raw_name) {
  // A copied text is a file name: what follows its folders, drive or
  // stream, as Windows stores it (no trailing dots or spaces).
  Text name = kx::files::bare_file_name(quotes_and_blanks_trimmed(raw_name));
  // Checked before the extension is added; otherwise an empty name would turn into ".zip".
  if (name.empty()) return std::nullopt;
  // The test ignores case but the name keeps its own: "Photos.ZIP" is unchanged, "photos" becomes
  // "photos.zip" and "a.rar" becomes "a.rar.zip".
  if (!py::endswith(py::lower(name), U".zip")) name += U".zip";
  const std::string folder = base_dir.empty() ? user_dir({"Desktop"}) : resolve_display_name_to_path(env, base_dir);
  // Normalising is purely textual: "." and ".." are folded without looking at the disk.
  const fs::path full = fs::absolute(fs::path(folder) / fs::path(py::to_utf8(name))).lexically_normal();
  return full.string();
}

}  // namespace kx::goodsmemo
