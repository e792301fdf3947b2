// Saves through the Save As dialog that tell the archive the dialog wrote
// from one the landing wait found elsewhere.
#include "goodsmemo/services.hpp"
#include "goodsmemo/timings.hpp"

namespace kx::goodsmemo {

namespace {

LandedArchive landed(const std::optional<std::string>& path, const std::optional<std::string>& expected) {
  return {path, path && expected && fs_path(*path) == fs_path(*expected)};
}

}  // namespace

std::filesystem::path fs_path(const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); }

LandedArchive save_and_land(const Env& env, Hwnd hwnd) {
  std::optional<std::string> expected;
  const std::optional<std::string> path = save_zip_from_dialog(env, hwnd, &expected);
  return landed(path, expected);
}

LandedArchive confirm_and_land(const Env& env, Hwnd hwnd, const std::string& label) {
  std::optional<std::string> expected;
  const std::optional<std::string> path =
      confirm_miniapp_download_then_save(env, hwnd, label, timing::kBatchSelectPageGrace, &expected);
  return landed(path, expected);
}

}  // namespace kx::goodsmemo
