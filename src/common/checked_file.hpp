// The one way the modules write a file: every write and the close are
// checked, and a file whose writing failed is put back as it was — a new
// file is removed, an appended one cut back to where the failed write
// began — so that a full disk or a size limit never leaves a cut file that
// looks whole.
//
// Writes go straight to the file (no buffer of our own), so a write's own
// answer is all there is to flush; the close is checked as well.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kx::files {

namespace fs = std::filesystem;

enum class OpenAs {
  new_file,  // created; fails when anything is at the path already
  appended,  // written at its end; created when missing
};

class CheckedFile {
 public:
  // A path holding a NUL is not opened (the system would open the path up
  // to the NUL): it fails as an invalid argument.
  CheckedFile(fs::path path, OpenAs how);
  // A file that was neither closed nor failed is put back as it was.
  ~CheckedFile();
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  // Open, and nothing has failed yet.
  bool ok() const { return fd_ >= 0; }

  // Writes all of `bytes`. False when the file is not open or any byte could
  // not be written: the file is then put back and closed, and `error()`
  // says why.
  bool write(std::string_view bytes);

  // Closes the file. False when it was not open or the close failed (a new
  // file is then removed).
  bool close();

  // Why the last open, write or close failed ("" while none did): the
  // step, the path and the system's reason.
  const std::string& error() const { return error_; }
  std::error_code error_code() const { return code_; }

 private:
  void fail(const char* step, int code);
  void put_back();

  fs::path path_;
  OpenAs how_;
  int fd_ = -1;
  off_t size_before_write_ = 0;  // appended: where the write in progress began
  std::string error_;
  std::error_code code_;
};

// Writes `bytes` as a new file at `path` (nothing is ever replaced). The
// empty code on success; on failure no file is left and `error`, when
// given, says why.
std::error_code write_new_file(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

// Writes `bytes` as the file at `path`, replacing what is there: the bytes
// go whole into a new file beside it (".<name>.part", the name cut short
// where that would be too long a name), which then takes the name. The
// empty code on success; on failure the file at `path` is as it was, no new
// file is left, and `error`, when given, says why.
std::error_code replace_file(const fs::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace kx::files
