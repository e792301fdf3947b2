// Downloaded media archives: unpacking a saved ZIP archive into a fresh
// folder beside it, and ordering media files by the number in their names.
//
// Pure C++ with no module state: the note downloaders of the package share
// it, each passing its own debug printer, whose tag starts every line.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/pysem/text.hpp"
#include "goodsmemo/env.hpp"

namespace kx::goodsmemo {

namespace fs = std::filesystem;
namespace py = kx::py;

// A trace printer: one UTF-8 message, printed or dropped by the caller.
using Trace = std::function<void(const std::string&)>;

// What unpacking gave: the folder (nullopt on failure) and the media files
// found in it, by number key.
struct Extraction {
  std::optional<fs::path> folder;
  std::vector<fs::path> media;
};

// Picture and video suffixes, lower case with the dot.
bool is_picture_suffix(const std::string& lower_suffix);
bool is_video_suffix(const std::string& lower_suffix);
// The lower-cased suffix of a file name ("" when it has none).
std::string lower_suffix(const fs::path& file);

// Pictures and videos of `files`, other suffixes dropped. A stable
// partition: each keeps the input order (every batch's list is already in
// number order), so the photos of later batches never slip between those
// of earlier ones.
std::pair<std::vector<fs::path>, std::vector<fs::path>> split_media_by_type(const std::vector<fs::path>& files);

// The folder an archive unpacks into: its path less the last suffix, or
// "<name> (2)", "<name> (3)", ... when that already exists.
fs::path fresh_extraction_folder(const fs::path& archive);

// Unpacks `archive` into a fresh folder beside it and lists its media in
// number order: the key of each is the number key of its member's name
// (the last run of decimal digits of the stem by its value, of any length,
// else the lower-cased name; numbered files first), and equal keys keep
// archive order. Members that would land outside the folder (absolute,
// drive or UNC paths, ".." parts) and links are skipped; a name that
// repeats an earlier member's, or names a device ("CON", "nul.jpg"), takes
// a free name ("1 (2).jpg"). The archive is deleted after a successful
// unpacking unless `keep_archive`. A damaged, encrypted or unreadable
// archive, one whose member holds other than its declared size, one whose
// members take more room than the disk has free (each rounded up to whole
// blocks, plus a block for its entry), and one a member of which cannot be
// written whole (that member's file is removed) is kept and gives
// {nullopt, {}}; the fresh folder then goes too when nothing landed in it. Every line goes to `log.d`, under its tag.
Extraction extract_zip_file(const std::optional<fs::path>& archive, bool keep_archive, const Log& log);

}  // namespace kx::goodsmemo
