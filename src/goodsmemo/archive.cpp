// Unpacking saved media archives (libzip) and the number order of media
// files.
#include "goodsmemo/archive.hpp"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <variant>

#include "common/pysem/format.hpp"
#include "common/pysem/text.hpp"

namespace kx::goodsmemo {

namespace {

namespace py = kx::py;

constexpr std::array<std::string_view, 7> kPictureSuffixes = {".jpg", ".jpeg", ".png", ".gif", ".webp", ".bmp", ".dat"};
constexpr std::array<std::string_view, 4> kVideoSuffixes = {".mp4", ".mov", ".avi", ".mkv"};
constexpr std::size_t kCopyChunk = 1 << 16;
constexpr std::uint8_t kOpsysUnix = 3;  // "made by" host of Unix archives

std::string utf8_of(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

fs::path path_of_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

// A name's suffix as Python's os.path.splitext finds it: from the last dot,
// unless that dot leads the name.
std::string suffix_of(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  if (name.find_first_not_of('.') > dot) return {};  // only leading dots
  return name.substr(dot);
}

std::string stem_of(const std::string& name) {
  const std::string suffix = suffix_of(name);
  return name.substr(0, name.size() - suffix.size());
}

// Number key: the last run of decimal digits in the stem, else the name.
using NumberKey = std::variant<long long, py::Text>;

NumberKey number_key(const fs::path& file) {
  const std::string name = utf8_of(file.filename());
  const py::Text stem = py::from_utf8(stem_of(name));
  long end = static_cast<long>(stem.size());
  while (end > 0 && !py::is_decimal(stem[end - 1])) --end;
  if (end == 0) return py::lower(py::from_utf8(name));
  long start = end;
  while (start > 0 && py::is_decimal(stem[start - 1])) --start;
  long long value = 0;
  for (long i = start; i < end; ++i) {
    value = value * 10 + py::decimal_value(stem[i]);
    if (value > (1LL << 60)) value = 1LL << 60;  // a long serial still orders last
  }
  return value;
}

// ---- Member names --------------------------------------------------------

// Characters that Windows forbids in a file name.
bool forbidden_in_name(char32_t c) {
  return c < 0x20 || c == U'<' || c == U'>' || c == U':' || c == U'"' || c == U'|' || c == U'?' || c == U'*';
}

// Does the member name say where to write rather than what (a root, a
// drive, a UNC share, or a step up)?
bool escapes_folder(const py::Text& name) {
  if (name.empty()) return false;
  if (name[0] == U'/' || name[0] == U'\\') return true;
  if (name.size() >= 2 && name[1] == U':') return true;
  for (const py::Text& part : py::split(name, py::T("/"))) {
    if (part == py::T("..")) return true;
  }
  return false;
}

// The member's relative path below the folder, or nullopt to skip it.
std::optional<fs::path> member_path(const std::string& utf8_name) {
  py::Text name = py::replace(py::from_utf8(utf8_name), py::T("\\"), py::T("/"));
  if (escapes_folder(name)) return std::nullopt;
  fs::path rel;
  for (py::Text part : py::split(name, py::T("/"))) {
    if (part.empty() || part == py::T(".")) continue;
    for (char32_t& c : part) {
      if (forbidden_in_name(c)) c = U'_';
    }
    part = py::rstrip(part, py::T("."));
    if (part.empty()) continue;
    rel /= path_of_utf8(py::to_utf8(part));
  }
  if (rel.empty()) return std::nullopt;
  return rel;
}

bool is_link_member(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == kOpsysUnix && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// ---- Reading ---------------------------------------------------------------

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using MemberPtr = std::unique_ptr<zip_file_t, FileCloser>;

[[noreturn]] void fail_with(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  throw std::runtime_error(text);
}

ArchivePtr open_archive(const fs::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("File is not a zip file: " + text);
  }
  return ArchivePtr(archive);
}

void copy_member(zip_t* archive, zip_uint64_t index, const fs::path& target) {
  MemberPtr member(zip_fopen_index(archive, index, 0));
  if (!member) fail_with(zip_get_error(archive));
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + utf8_of(target));
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const zip_int64_t n = zip_fread(member.get(), buffer.data(), buffer.size());
    if (n < 0) fail_with(zip_file_get_error(member.get()));
    if (n == 0) break;
    out.write(buffer.data(), n);
    if (!out) throw std::runtime_error("cannot write " + utf8_of(target));
  }
}

// Extracts every member that stays below `folder`; throws on a damaged or
// encrypted archive and on a member that cannot be written.
void extract_members(const fs::path& archive_path, const fs::path& folder, const Trace& trace) {
  ArchivePtr archive = open_archive(archive_path);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_STRICT, &st) != 0) fail_with(zip_get_error(archive.get()));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      throw std::runtime_error("File is encrypted, password required for extraction");
    }
    const std::string name = st.name != nullptr ? st.name : "";
    const std::optional<fs::path> rel = member_path(name);
    if (!rel || is_link_member(archive.get(), index)) {
      trace("[GoodsMemoV2] 跳过不安全的压缩包成员: " + name);
      continue;
    }
    const fs::path target = folder / *rel;
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
      fs::create_directories(target);
      continue;
    }
    copy_member(archive.get(), index, target);
  }
}

std::vector<fs::path> media_files_below(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
    const std::string suffix = lower_suffix(it->path());
    if (is_picture_suffix(suffix) || is_video_suffix(suffix)) files.push_back(it->path());
  }
  return files;
}

std::string names_list(const std::vector<fs::path>& files) {
  std::vector<py::Text> names;
  names.reserve(files.size());
  for (const fs::path& f : files) names.push_back(py::from_utf8(utf8_of(f.filename())));
  return py::repr_str_list(names);
}

}  // namespace

bool is_picture_suffix(const std::string& lower_suffix) {
  return std::find(kPictureSuffixes.begin(), kPictureSuffixes.end(), lower_suffix) != kPictureSuffixes.end();
}

bool is_video_suffix(const std::string& lower_suffix) {
  return std::find(kVideoSuffixes.begin(), kVideoSuffixes.end(), lower_suffix) != kVideoSuffixes.end();
}

std::string lower_suffix(const fs::path& file) {
  return py::to_utf8(py::lower(py::from_utf8(suffix_of(utf8_of(file.filename())))));
}

void sort_by_number_key(std::vector<fs::path>& files) {
  std::vector<std::pair<NumberKey, fs::path>> keyed;
  keyed.reserve(files.size());
  for (fs::path& f : files) keyed.emplace_back(number_key(f), std::move(f));
  // variant order: every integer key before every text key.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  files.clear();
  for (auto& [key, f] : keyed) files.push_back(std::move(f));
}

std::pair<std::vector<fs::path>, std::vector<fs::path>> split_media_by_type(const std::vector<fs::path>& files) {
  std::vector<fs::path> pictures;
  std::vector<fs::path> videos;
  for (const fs::path& f : files) {
    const std::string suffix = lower_suffix(f);
    if (is_picture_suffix(suffix)) pictures.push_back(f);
    else if (is_video_suffix(suffix)) videos.push_back(f);
  }
  return {std::move(pictures), std::move(videos)};
}

fs::path fresh_extraction_folder(const fs::path& archive) {
  const fs::path base = archive.parent_path() / path_of_utf8(stem_of(utf8_of(archive.filename())));
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(base, ec))) return base;
  for (int n = 2;; ++n) {
    fs::path candidate = base;
    candidate += path_of_utf8(" (" + std::to_string(n) + ")");
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

Extraction extract_zip_file(const std::optional<fs::path>& archive, bool keep_archive, const Trace& trace) {
  std::error_code ec;
  if (!archive || archive->empty() || !fs::exists(fs::symlink_status(*archive, ec))) {
    trace("[GoodsMemoV2] Zip文件不存在或路径无效: " + (archive ? utf8_of(*archive) : py::repr_none()));
    return {};
  }
  trace("[GoodsMemoV2] 准备解压: " + utf8_of(*archive));
  const fs::path folder = fresh_extraction_folder(*archive);
  try {
    fs::create_directories(folder);
  } catch (const std::exception& e) {
    trace(std::string("[GoodsMemoV2] 创建解压目录失败: ") + e.what());
    return {};
  }
  try {
    extract_members(*archive, folder, trace);
  } catch (const std::exception& e) {
    trace(std::string("[GoodsMemoV2] 解压失败: ") + e.what());
    return {};
  }
  trace("[GoodsMemoV2] 解压成功，目录: " + utf8_of(folder));
  if (!keep_archive) {
    if (fs::remove(*archive, ec) && !ec) {
      trace("[GoodsMemoV2] 已删除 Zip 文件: " + utf8_of(*archive));
    } else {
      trace("[GoodsMemoV2] 删除 Zip 文件失败: " + (ec ? ec.message() : std::string("not removed")));
    }
  }
  std::vector<fs::path> media = media_files_below(folder);
  sort_by_number_key(media);
  trace("[GoodsMemoV2] 提取媒体文件共 " + std::to_string(media.size()) + " 个: " + names_list(media));
  return {folder, std::move(media)};
}

}  // namespace kx::goodsmemo
