// What every service of the note downloader is handed by its caller: the
// two debug printers with their tags, the settings, and the address-bar
// display names. The core keeps no state of its own between calls.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "common/pysem/text.hpp"
#include "goodsmemo/settings.hpp"

namespace kx::goodsmemo {

using Text = kx::py::Text;
using TextView = kx::py::TextView;

// The two debug printers. Each writes a whole line (tag included) and
// decides itself whether its switch is on; an error while writing passes on.
struct Log {
  std::function<void(const std::string&)> debug;   // the download machinery
  std::function<void(const std::string&)> select;  // select page and Save As
  std::string debug_tag = "[GoodsMemoV2] ";
  std::string select_tag = "[Select] ";

  void d(const std::string& body) const {
    if (debug) debug(debug_tag + body);
  }
  void s(const std::string& body) const {
    if (select) select(select_tag + body);
  }
};

// Address-bar display name -> absolute folder.
using DisplayNames = std::map<Text, std::string>;

struct Env {
  Log log;
  Settings settings;
  DisplayNames display_names;
};

}  // namespace kx::goodsmemo
