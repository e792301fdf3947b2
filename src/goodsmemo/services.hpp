// What the download flow and the batch picker use of the window, control,
// Save As and select-page services, and the few things they add to them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/geom.hpp"
#include "goodsmemo/arith.hpp"
#include "goodsmemo/confirm.hpp"
#include "goodsmemo/controls.hpp"
#include "goodsmemo/long_press.hpp"
#include "goodsmemo/named_click.hpp"
#include "goodsmemo/photo_rows.hpp"
#include "goodsmemo/select_frame.hpp"
#include "goodsmemo/settings.hpp"
#include "goodsmemo/snapshot.hpp"
#include "goodsmemo/text_filters.hpp"
#include "goodsmemo/thumbnails.hpp"
#include "goodsmemo/window_search.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo {

namespace py = kx::py;

// Whole log lines (tag included) through the module's two printers.
inline void dprint(const Env& env, const std::string& line) {
  if (env.log.debug) env.log.debug(line);
}
inline void sprint(const Env& env, const std::string& line) {
  if (env.log.select) env.log.select(line);
}

// What the note entry needs beyond the environment: the page-furniture
// filter over the module's text tables (it learns author names), and the
// reset of the learnt names at the start of a note.
struct PageFilters {
  std::function<bool(TextView)> is_unwanted;
  std::function<void()> forget_authors;
};

// ---- Landed archives -------------------------------------------------------------
// An archive that a save landed, and whether it is the very file the Save
// As dialog was told to write; only that one is the flow's to delete.
struct LandedArchive {
  std::optional<std::string> path;
  bool expected = false;
};
LandedArchive save_and_land(const Env& env, Hwnd hwnd);
LandedArchive confirm_and_land(const Env& env, Hwnd hwnd, const std::string& label);
// A UTF-8 path as a file-system path.
std::filesystem::path fs_path(const std::string& utf8);

}  // namespace kx::goodsmemo
