/*
 * Builds the note downloader's environment from the pro module's Python dict and converts paths
 * and controls at the boundary. Set-up stores the dict; each module_env call then reads the values
 * as they stand, so later changes from Python apply to the next call.
 */
#include "bindings/goodsmemo_max/context.hpp"

#include "bindings/deskops/module_support.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo_max/variant.hpp"

namespace kx::goodsmemo_max::bind {

namespace {

pyb::dict& stored_namespace() {
  static pyb::dict* ns = new pyb::dict();  // lives as long as the process
  return *ns;
}

// A missing name gives None, and the caller decides what that means: module_env reads a missing
// switch as off and a missing table as empty.
pyb::object module_value(const char* name) {
  pyb::dict ns = stored_namespace();
  return ns.contains(name) ? pyb::reinterpret_borrow<pyb::object>(ns[name]) : pyb::none();
}

}  // namespace

void remember_namespace(pyb::dict ns) { stored_namespace() = std::move(ns); }

Env module_env() {
  Env env;
  env.log.debug_tag = kTag;
  // The print function is looked up for each line, so replacing _dprint in the module redirects an
  // environment already made.
  env.log.debug = [](const std::string& line) { module_value("_dprint")(pyb::str(line)); };
  env.settings.debug_miniapp = pyb::bool_(module_value("DEBUG_GOODSMEMO_MAX"));
  // Both timeouts must exist in the module: there is no fallback, and float(None) raises.
  env.settings.zip_timeout = pyb::float_(module_value("ZIP_DOWNLOAD_TIMEOUT")).cast<double>();
  env.settings.zip_stable_seconds = pyb::float_(module_value("ZIP_STABLE_SECONDS")).cast<double>();
  pyb::object names = module_value("_DISPLAY_NAME_TO_PATH");
  if (!names.is_none()) {
    for (auto item : pyb::reinterpret_borrow<pyb::dict>(names))
      env.display_names[item.first.cast<Text>()] = item.second.cast<std::string>();
  }
  return env;
}

pyb::object path_out(const std::string& path) { return kx::bind::deskops::path_object(path); }

std::optional<std::string> path_in(pyb::handle path) {
  if (path.is_none()) return std::nullopt;
  // Only None gives nullopt; an empty path stays a present, empty string.
  return kx::bind::deskops::path_of(path).string();
}

pyb::list controls_out(const std::vector<kx::platform::uia::ControlPtr>& controls) {
  pyb::list out;
  for (const auto& c : controls) out.append(kx::bind::control_to_python(c));
  return out;
}

}  // namespace kx::goodsmemo_max::bind
