#include "photostage/media_file.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace kx::photostage {

namespace {

constexpr int kMaxNameTries = 10000;

fs::path candidate(const fs::path& folder, const std::string& stem, const std::string& ext, int n) {
  return folder / (n == 0 ? stem + ext : stem + "_" + std::to_string(n) + ext);
}

// Creates the file exclusively ("x": fails when it exists) and writes it.
bool write_new(const fs::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!ok) {
    std::error_code ec;
    fs::remove(path, ec);
  }
  return ok;
}

template <class Make>
std::optional<fs::path> first_free(const fs::path& folder, const std::string& stem, const std::string& ext,
                                   Make&& make) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int n = 0; n < kMaxNameTries; ++n) {
    fs::path path = candidate(folder, stem, ext, n);
    if (fs::exists(path, ec)) continue;
    if (make(path)) return path;
    if (!fs::exists(path, ec)) return std::nullopt;  // failed for another reason than the name
  }
  return std::nullopt;
}

}  // namespace

std::string media_stem(double epoch_seconds) {
  std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%Y%m%d%H%M%S", &local);
  return std::string("kestrix_media_") + buffer;
}

std::optional<fs::path> copy_as_media(const fs::path& source, const fs::path& folder, const std::string& stem) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return write_as_media(bytes, source.extension().string(), folder, stem);
}

std::optional<fs::path> write_as_media(const std::string& bytes, const std::string& ext, const fs::path& folder,
                                       const std::string& stem) {
  return first_free(folder, stem, ext, [&](const fs::path& path) { return write_new(path, bytes); });
}

}  // namespace kx::photostage
