// What the automation modules' bindings share: the private native module
// their set-up code calls into, running that set-up code, and the debug
// sink that hands a core's log lines to the module's own `_dprint`.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/common/pybind.hpp"
#include "deskops/debug_log.hpp"

namespace kx::bind::deskops {

// A fresh module object named `<module>._native`.
using kx::bind::native_module;

// Runs set-up code in the module's namespace.
using kx::bind::run_prelude;

// A sink that calls `sys.modules[module_name]._dprint(line)` (so the
// module's switch decides); installs it on `log`.
void route_debug_log(kx::deskops::DebugLog& log, const std::string& module_name);

// The mini-program result record {"texts", "images", "content"}: the texts,
// then every file as a pathlib.Path, in that order in "content".
pyb::dict miniapp_result(const std::vector<kx::deskops::Text>& texts, const std::vector<std::filesystem::path>& files);

// A pathlib.Path; None for an empty path.
pyb::object path_object(const std::string& path);

// Paths cross as text; None for no path.
pyb::object path_or_none(const std::optional<std::filesystem::path>& path);
std::filesystem::path path_of(pyb::handle text);

}  // namespace kx::bind::deskops
