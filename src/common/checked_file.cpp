#include "common/checked_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/file_names.hpp"

namespace kx::files {

namespace {

// Bytes handed to one write call (a larger write is made in such steps).
constexpr std::size_t kMostPerWrite = std::size_t{1} << 30;
constexpr mode_t kNewFileMode = 0666;  // less the process's umask
// Names tried for the new file a replacement is written into.
constexpr int kMostPartNames = 100;
// A byte that continues a character of UTF-8 is 10xxxxxx.
constexpr unsigned char kUtf8FollowMask = 0xC0;
constexpr unsigned char kUtf8FollowBits = 0x80;

// Opened without blocking: a FIFO that no one reads fails the open (ENXIO)
// instead of stalling it; the writes then block as usual.
int open_flags(OpenAs how) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK;
  return how == OpenAs::new_file ? flags | O_EXCL : flags | O_APPEND;
}

bool writes_block(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

std::string utf8_of(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The head of a name's bytes that leaves `room` bytes of the longest name
// for what follows, cut between characters of UTF-8.
std::string_view name_head(std::string_view name, std::size_t room) {
  if (name.size() + room <= kx::files::kMostNameBytes) return name;
  std::size_t cut = kx::files::kMostNameBytes - std::min(room, kx::files::kMostNameBytes);
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & kUtf8FollowMask) == kUtf8FollowBits) --cut;
  return name.substr(0, cut);
}

// ".<name>.part", then ".<name>.part-2", ... beside `path`; the name cut
// short where the whole would be longer than a name may be.
fs::path part_name(const fs::path& path, int n) {
  std::string tail(".part");
  if (n > 0) tail.append(1, '-').append(std::to_string(n + 1));
  std::string name(1, '.');
  name.append(name_head(path.filename().native(), name.size() + tail.size())).append(tail);
  return path.parent_path() / name;
}

std::error_code report(std::error_code code, std::string text, std::string* error) {
  if (error != nullptr) *error = std::move(text);
  return code;
}

}  // namespace

CheckedFile::CheckedFile(fs::path path, OpenAs how) : path_(std::move(path)), how_(how) {
  if (holds_nul(path_.native())) {  // the system would open the path up to the NUL
    code_ = std::make_error_code(std::errc::invalid_argument);
    error_ = "cannot open " + utf8_of(path_) + ": embedded null byte";
    return;
  }
  do {
    fd_ = ::open(path_.c_str(), open_flags(how_), kNewFileMode);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ >= 0 && !writes_block(fd_)) {
    const int code = errno;
    ::close(std::exchange(fd_, -1));
    std::error_code ignored;
    if (how_ == OpenAs::new_file) fs::remove(path_, ignored);
    errno = code;
  }
  if (fd_ < 0) {
    code_ = std::error_code(errno, std::generic_category());
    error_ = "cannot open " + utf8_of(path_) + ": " + code_.message();
  }
}

CheckedFile::~CheckedFile() {
  if (fd_ < 0) return;
  if (how_ == OpenAs::new_file) {
    put_back();  // never closed: unfinished
  } else {
    ::close(fd_);  // what was appended is whole: every write completed
  }
}

bool CheckedFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (how_ == OpenAs::appended) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      fail("write", errno);
      return false;
    }
    size_before_write_ = st.st_size;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), std::min(bytes.size(), kMostPerWrite));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail("write", n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool CheckedFile::close() {
  if (fd_ < 0) return false;
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) == 0) return true;
  code_ = std::error_code(errno, std::generic_category());
  error_ = "cannot close " + utf8_of(path_) + ": " + code_.message();
  if (how_ == OpenAs::new_file) {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  return false;
}

void CheckedFile::fail(const char* step, int code) {
  code_ = std::error_code(code, std::generic_category());
  error_ = std::string("cannot ") + step + " " + utf8_of(path_) + ": " + code_.message();
  put_back();
}

// A new file is removed; an appended one is cut back to where the failed
// write began (another writer's lines appended meanwhile go with it).
void CheckedFile::put_back() {
  const int fd = std::exchange(fd_, -1);
  if (how_ == OpenAs::appended) {
    while (::ftruncate(fd, size_before_write_) != 0 && errno == EINTR) {
    }
    ::close(fd);
    return;
  }
  ::close(fd);
  std::error_code ignored;
  fs::remove(path_, ignored);
}

std::error_code write_new_file(const fs::path& path, std::string_view bytes, std::string* error) {
  CheckedFile file(path, OpenAs::new_file);
  if (file.write(bytes) && file.close()) return {};
  return report(file.error_code(), file.error(), error);
}

std::error_code replace_file(const fs::path& path, std::string_view bytes, std::string* error) {
  for (int n = 0; n < kMostPartNames; ++n) {
    const fs::path part = part_name(path, n);
    const std::error_code failed = write_new_file(part, bytes, error);
    if (failed == std::errc::file_exists) continue;  // another writer's: try the next name
    if (failed) return failed;
    std::error_code renamed;
    fs::rename(part, path, renamed);
    if (!renamed) return {};
    std::error_code ignored;
    fs::remove(part, ignored);
    return report(renamed, "cannot rename " + utf8_of(part) + " to " + utf8_of(path) + ": " + renamed.message(), error);
  }
  return report(std::make_error_code(std::errc::file_exists), "no free name beside " + utf8_of(path) + " to write it",
                error);
}

}  // namespace kx::files
