// Unpacking saved media archives (libzip) and the number order of media
// files.
#include "goodsmemo/archive.hpp"

#include <zip.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <variant>

#include "common/checked_file.hpp"
#include "common/file_names.hpp"
#include "common/pysem/format.hpp"
#include "common/pysem/text.hpp"

namespace kx::goodsmemo {

namespace {

namespace py = kx::py;

constexpr std::array<std::string_view, 7> kPictureSuffixes = {".jpg", ".jpeg", ".png", ".gif", ".webp", ".bmp", ".dat"};
constexpr std::array<std::string_view, 4> kVideoSuffixes = {".mp4", ".mov", ".avi", ".mkv"};
constexpr std::size_t kCopyChunk = 1 << 16;
// Blocks of the disk counted for each member besides its data: its
// directory entry and the file system's bookkeeping.
constexpr std::uint64_t kBookkeepingBlocksPerEntry = 1;
constexpr std::uint8_t kOpsysUnix = 3;  // "made by" host of Unix archives
constexpr int kFirstFreeNumber = 2;     // a free name is "<stem> (2)<suffix>" first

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

// The value of a run of decimal digits, of any length: its digits as
// '0'..'9' without leading zeros. Fewer digits is the smaller value, and
// among as many digits the order of the text is the order of the values.
struct DigitRunValue {
  std::size_t width = 0;
  std::string digits;

  auto operator<=>(const DigitRunValue&) const = default;
};

DigitRunValue digit_run_value(py::TextView run) {
  std::string digits;
  for (char32_t c : run) {
    const int d = py::decimal_value(c);
    if (digits.empty() && d == 0) continue;
    digits.push_back(static_cast<char>('0' + d));
  }
  return {digits.size(), std::move(digits)};
}

// Number key: the last run of decimal digits in the stem, else the name.
using NumberKey = std::variant<DigitRunValue, py::Text>;

NumberKey number_key(const std::string& name) {
  const py::Text stem = py::from_utf8(stem_of(name));
  std::size_t end = stem.size();
  while (end > 0 && !py::is_decimal(stem[end - 1])) --end;
  if (end == 0) return py::lower(py::from_utf8(name));
  std::size_t start = end;
  while (start > 0 && py::is_decimal(stem[start - 1])) --start;
  return digit_run_value(py::TextView(stem).substr(start, end - start));
}

// ---- Member names --------------------------------------------------------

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

std::string numbered_name(const kx::files::NameParts& parts, int n) {
  return py::to_utf8(kx::files::numbered_name(parts, py::from_utf8(" (" + std::to_string(n) + ")")));
}

// A folder of the member's path as Windows can make it: a device name
// ("CON", "nul.d") takes the name its first free number would give.
py::Text folder_part(const py::Text& part) {
  if (!kx::files::is_reserved_device_name(part)) return part;
  return py::from_utf8(numbered_name(kx::files::numbering_parts(part), kFirstFreeNumber));
}

// The member's relative path below the folder, or nullopt to skip it.
// Each part takes its safe form (Windows' forbidden characters become "_",
// trailing dots and spaces go, a part too long for the disk is cut), and
// folders named like a device are renamed (a file so named takes a free
// name when it is written).
std::optional<fs::path> member_path(const std::string& utf8_name) {
  py::Text name = py::replace(py::from_utf8(utf8_name), py::T("\\"), py::T("/"));
  if (escapes_folder(name)) return std::nullopt;
  std::vector<py::Text> parts;
  for (const py::Text& part : py::split(name, py::T("/"))) {
    py::Text safe = kx::files::safe_file_name(part);
    if (!safe.empty()) parts.push_back(std::move(safe));
  }
  if (parts.empty()) return std::nullopt;
  const bool names_folder = name.back() == U'/';
  fs::path rel;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool is_folder = names_folder || i + 1 < parts.size();
    rel /= path_of_utf8(py::to_utf8(is_folder ? folder_part(parts[i]) : parts[i]));
  }
  return rel;
}

bool is_taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The first free of "<stem> (n)<suffix>" in `dir`, n counting up from
// `next`; `next` is left at the number after it.
fs::path first_free_numbered(const fs::path& dir, const kx::files::NameParts& parts, int& next) {
  for (;; ++next) {
    fs::path candidate = dir / path_of_utf8(numbered_name(parts, next));
    if (!is_taken(candidate)) {
      ++next;
      return candidate;
    }
  }
}

// Free names of one unpacking: "<name>" when nothing is there yet and it
// names no device, else the first free of "<stem> (2)<suffix>", "<stem>
// (3)<suffix>", ... Each folder and name keeps the number to try next, so
// a name that repeats n times costs about n looks, not n*n/2.
class FreeNames {
 public:
  fs::path take(const fs::path& dir, const std::string& name) {
    const py::Text text = py::from_utf8(name);
    int& next = next_[{dir, name}];
    if (next == 0) {
      next = kFirstFreeNumber;
      fs::path bare = dir / path_of_utf8(name);
      if (!kx::files::is_reserved_device_name(text) && !is_taken(bare)) return bare;
    }
    return first_free_numbered(dir, kx::files::numbering_parts(text), next);
  }

 private:
  std::map<std::pair<fs::path, std::string>, int> next_;
};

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

// Opens the archive under libzip's consistency checks. libzip makes them
// all (central directory, local headers, overlapping members) before it
// indexes the member names, so an archive refused only for a repeated name
// has passed every other check: it is opened again without that refusal,
// and the repeated member is kept under a free name.
ArchivePtr open_archive(const fs::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr && code == ZIP_ER_EXISTS) archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("File is not a zip file: " + text);
  }
  return ArchivePtr(archive);
}

// A member to unpack: where it goes below the folder and the size its
// headers declare.
struct Member {
  zip_uint64_t index = 0;
  std::string name;
  fs::path rel;
  bool is_folder = false;
  zip_uint64_t declared_size = 0;
};

bool names_a_folder(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

// The members that stay below the folder, in archive order; throws on a
// damaged or encrypted archive.
std::vector<Member> members_to_unpack(zip_t* archive, const Log& log) {
  std::vector<Member> members;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_STRICT, &st) != 0) fail_with(zip_get_error(archive));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      throw std::runtime_error("File is encrypted, password required for extraction");
    }
    const std::string name = st.name != nullptr ? st.name : "";
    if (!(st.valid & ZIP_STAT_SIZE)) throw std::runtime_error("No size recorded for member '" + name + "'");
    const std::optional<fs::path> rel = member_path(name);
    if (!rel || is_link_member(archive, index)) {
      log.d("跳过不安全的压缩包成员: " + name);
      continue;
    }
    members.push_back({index, name, *rel, names_a_folder(name), st.size});
  }
  return members;
}

zip_uint64_t saturating_add(zip_uint64_t a, zip_uint64_t b) {
  constexpr zip_uint64_t kMost = std::numeric_limits<zip_uint64_t>::max();
  return b > kMost - a ? kMost : a + b;
}

// The free bytes of the disk of `folder` and its allocation unit; nullopt
// when they cannot be read.
struct DiskRoom {
  zip_uint64_t available = 0;
  zip_uint64_t block = 0;
};

std::optional<DiskRoom> disk_room(const fs::path& folder) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  const zip_uint64_t block = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
  if (block == 0) return std::nullopt;
  const zip_uint64_t blocks = st.f_bavail;
  return DiskRoom{blocks > std::numeric_limits<zip_uint64_t>::max() / block
                      ? std::numeric_limits<zip_uint64_t>::max()
                      : blocks * block,
                  block};
}

// What a member takes on the disk: its data rounded up to whole blocks,
// and one block more for its entry and bookkeeping (a folder takes that
// block alone).
zip_uint64_t disk_use(const Member& m, zip_uint64_t block) {
  const zip_uint64_t data = m.is_folder ? 0 : m.declared_size;
  const zip_uint64_t blocks = data / block + (data % block != 0 ? 1 : 0) + kBookkeepingBlocksPerEntry;
  return blocks > std::numeric_limits<zip_uint64_t>::max() / block ? std::numeric_limits<zip_uint64_t>::max()
                                                                   : blocks * block;
}

// Refuses members that take more room than the disk of `folder` has free.
// A free space that cannot be read refuses nothing.
void check_free_space(const std::vector<Member>& members, const fs::path& folder) {
  const std::optional<DiskRoom> room = disk_room(folder);
  if (!room) return;
  zip_uint64_t declared = 0;
  zip_uint64_t needed = 0;
  for (const Member& m : members) {
    if (!m.is_folder) declared = saturating_add(declared, m.declared_size);
    needed = saturating_add(needed, disk_use(m, room->block));
  }
  if (needed <= room->available) return;
  throw std::runtime_error("Not enough free disk space: the members declare " + std::to_string(declared) +
                           " bytes, which take " + std::to_string(needed) + " bytes on the disk of " +
                           utf8_of(folder) + ", and it has " + std::to_string(room->available) + " bytes free");
}

// Copies a member's data up to its declared size, through `buffer`. Data
// that ends before that size or goes on past it makes the archive damaged.
void copy_member_data(zip_t* archive, const Member& m, kx::files::CheckedFile& out, std::vector<char>& buffer) {
  MemberPtr member(zip_fopen_index(archive, m.index, 0));
  if (!member) fail_with(zip_get_error(archive));
  for (zip_uint64_t left = m.declared_size; left > 0;) {
    const zip_int64_t n = zip_fread(member.get(), buffer.data(), std::min<zip_uint64_t>(buffer.size(), left));
    if (n < 0) fail_with(zip_file_get_error(member.get()));
    if (n == 0) throw std::runtime_error("Member '" + m.name + "' holds less data than its declared size");
    if (!out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
      throw std::runtime_error(out.error());
    }
    left -= static_cast<zip_uint64_t>(n);
  }
  char beyond = 0;
  const zip_int64_t n = zip_fread(member.get(), &beyond, 1);
  if (n < 0) fail_with(zip_file_get_error(member.get()));
  if (n > 0) throw std::runtime_error("Member '" + m.name + "' holds more data than its declared size");
}

// Writes a member as the new file `target`; a member that fails, in its
// data or in any write or the close, leaves no file behind.
void write_member(zip_t* archive, const Member& m, const fs::path& target, std::vector<char>& buffer) {
  kx::files::CheckedFile out(target, kx::files::OpenAs::new_file);
  if (!out.ok()) throw std::runtime_error(out.error());
  copy_member_data(archive, m, out, buffer);
  if (!out.close()) throw std::runtime_error(out.error());
}

// A media file unpacked, with the number key of its member's own name (a
// free name's " (2)" is no number of the picture).
struct KeyedFile {
  NumberKey key;
  fs::path file;
};

// Extracts every member that stays below `folder`, a repeated name (or a
// device name) under a free name, and gives the media files in archive
// order; throws on a damaged or encrypted archive, on one that does not fit
// on the disk, and on a member that cannot be written.
std::vector<KeyedFile> extract_members(const fs::path& archive_path, const fs::path& folder, const Log& log) {
  ArchivePtr archive = open_archive(archive_path);
  const std::vector<Member> members = members_to_unpack(archive.get(), log);
  check_free_space(members, folder);
  FreeNames free_names;
  std::vector<char> buffer(kCopyChunk);
  std::vector<KeyedFile> media;
  for (const Member& m : members) {
    if (m.is_folder) {
      fs::create_directories(folder / m.rel);
      continue;
    }
    const fs::path dir = (folder / m.rel).parent_path();
    fs::create_directories(dir);
    const std::string name = utf8_of(m.rel.filename());
    const fs::path target = free_names.take(dir, name);
    write_member(archive.get(), m, target, buffer);
    const std::string suffix = lower_suffix(target);
    if (is_picture_suffix(suffix) || is_video_suffix(suffix)) media.push_back({number_key(name), target});
  }
  return media;
}

// Sorts by key, stably; every number key comes before every name key.
std::vector<fs::path> in_number_order(std::vector<KeyedFile> keyed) {
  std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedFile& a, const KeyedFile& b) { return a.key < b.key; });
  std::vector<fs::path> files;
  files.reserve(keyed.size());
  for (KeyedFile& k : keyed) files.push_back(std::move(k.file));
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
  const fs::path dir = archive.parent_path();
  const std::string name = stem_of(utf8_of(archive.filename()));
  const py::Text text = py::from_utf8(name);
  const bool device = kx::files::is_reserved_device_name(text);
  if (!device && !is_taken(dir / path_of_utf8(name))) return dir / path_of_utf8(name);
  // The number goes after the whole name, or, for a device name, before
  // its first dot.
  const kx::files::NameParts parts = device ? kx::files::numbering_parts(text) : kx::files::NameParts{text, {}};
  int next = kFirstFreeNumber;
  return first_free_numbered(dir, parts, next);
}

Extraction extract_zip_file(const std::optional<fs::path>& archive, bool keep_archive, const Log& log) {
  std::error_code ec;
  if (!archive || archive->empty() || kx::files::holds_nul(archive->native()) ||
      !fs::exists(fs::symlink_status(*archive, ec))) {
    log.d("Zip文件不存在或路径无效: " + (archive ? utf8_of(*archive) : py::repr_none()));
    return {};
  }
  log.d("准备解压: " + utf8_of(*archive));
  const fs::path folder = fresh_extraction_folder(*archive);
  try {
    fs::create_directories(folder);
  } catch (const std::exception& e) {
    log.d(std::string("创建解压目录失败: ") + e.what());
    return {};
  }
  std::vector<KeyedFile> unpacked;
  try {
    unpacked = extract_members(*archive, folder, log);
  } catch (const std::exception& e) {
    log.d(std::string("解压失败: ") + e.what());
    fs::remove(folder, ec);  // made for nothing: only an empty folder goes
    return {};
  }
  log.d("解压成功，目录: " + utf8_of(folder));
  if (!keep_archive) {
    if (fs::remove(*archive, ec) && !ec) {
      log.d("已删除 Zip 文件: " + utf8_of(*archive));
    } else {
      log.d("删除 Zip 文件失败: " + (ec ? ec.message() : std::string("not removed")));
    }
  }
  std::vector<fs::path> media = in_number_order(std::move(unpacked));
  log.d("提取媒体文件共 " + std::to_string(media.size()) + " 个: " + names_list(media));
  return {folder, std::move(media)};
}

}  // namespace kx::goodsmemo
