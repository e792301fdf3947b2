/*
 * Keeps the module's Python dict for the life of the process and turns its current values into C++
 * ones. Set-up stores the dict once; after that module_env and module_key_set read it afresh on
 * each call, so a switch, timeout or table changed from Python takes effect without a new set-up.
 * The remaining functions convert controls and paths in both directions.
 */
#include "bindings/goodsmemo/context.hpp"

#include "bindings/common/python_values.hpp"
#include "bindings/platform/uia_bridge.hpp"

namespace kx::goodsmemo::bind {

namespace {

// Never deleted, so no static destructor can release a Python reference after the interpreter has
// shut down.
pyb::dict& stored_namespace() {
  static pyb::dict* ns = new pyb::dict();  // lives as long as the process
  return *ns;
}

// A missing name counts as off; a present one is judged by Python truth, so 0 and "" are off too.
bool module_flag(const char* name) {
  pyb::dict ns = module_namespace();
  return ns.contains(name) && pyb::bool_(ns[name]);
}

// The fallback covers a missing name only. A present value goes through Python's float(), so "2.5"
// gives 2.5 while None raises.
double module_float(const char* name, double fallback) {
  pyb::dict ns = module_namespace();
  return ns.contains(name) ? pyb::float_(ns[name]).cast<double>() : fallback;
}

// Writes one line to the host's standard output when the module switch is
// on; errors while writing pass on to the caller.
std::function<void(const std::string&)> printer(const char* switch_name) {
  // The lambda keeps the pointer, not a copy, so switch_name must outlive the printer; string
  // literals do.
  return [switch_name](const std::string& line) {
    if (!module_flag(switch_name)) return;
    // Looked up for each line, so output follows a sys.stdout that was replaced after set-up.
    pyb::object out = pyb::module_::import("sys").attr("stdout");
    out.attr("write")(pyb::str(line + "\n"));
    out.attr("flush")();
  };
}

}  // namespace

// Must run before the other functions here are of use: until then the stored dict is empty,
// switches read as off and settings keep their defaults.
void remember_namespace(pyb::dict ns) { stored_namespace() = std::move(ns); }

// The result is another reference to the same dict, so writes through it land in the module.
pyb::dict module_namespace() { return stored_namespace(); }

Env module_env() {
  Env env;
  env.log.debug = printer("DEBUG_GOODSMEMO_V2");
  env.log.select = printer("DEBUG_SELECT_DOWNLOAD");
  env.settings.debug_miniapp = module_flag("DEBUG_GOODSMEMO_V2");
  env.settings.debug_select = module_flag("DEBUG_SELECT_DOWNLOAD");
  // The default held by a fresh Env doubles as the fallback, so it is stated in one place only.
  env.settings.zip_timeout = module_float("ZIP_DOWNLOAD_TIMEOUT", env.settings.zip_timeout);
  env.settings.zip_stable_seconds = module_float("ZIP_STABLE_SECONDS", env.settings.zip_stable_seconds);
  env.settings.long_press_seconds = module_float("SELECT_LONG_PRESS_SECONDS", env.settings.long_press_seconds);
  pyb::dict ns = module_namespace();
  if (ns.contains("_DISPLAY_NAME_TO_PATH")) {
    for (auto item : pyb::reinterpret_borrow<pyb::dict>(ns["_DISPLAY_NAME_TO_PATH"]))
      env.display_names[item.first.cast<Text>()] = item.second.cast<std::string>();
  }
  return env;
}

// Gives a copy: inserting into it does not change the module's set. A missing name gives an empty
// set.
KeySet module_key_set(const char* name) {
  KeySet keys;
  pyb::dict ns = module_namespace();
  if (!ns.contains(name)) return keys;
  for (pyb::handle item : ns[name])
    if (pyb::isinstance<pyb::str>(item)) keys.insert(item.cast<Text>());
  return keys;
}

ControlPtr control_in(pyb::handle control) {
  return kx::bind::control_from_python(pyb::reinterpret_borrow<pyb::object>(control));
}

ControlPtr optional_control_in(pyb::handle control) {
  return kx::bind::optional_control_from_python(pyb::reinterpret_borrow<pyb::object>(control));
}

// Keeps the caller's order, and one item that fails to convert fails the whole list.
Controls controls_in(const ControlList& controls) {
  Controls out;
  for (pyb::handle item : controls.items) out.push_back(control_in(item));
  return out;
}

// None and an empty list stay distinct: the first gives nullopt, the second a list of no controls.
std::optional<Controls> optional_controls_in(const OptionalControlList& controls) {
  if (!controls) return std::nullopt;
  return controls_in(*controls);
}

pyb::list controls_out(const Controls& controls) {
  pyb::list out;
  for (const auto& c : controls) out.append(kx::bind::control_to_python(c));
  return out;
}

pyb::object path_out(const std::string& path) {
  return kx::bind::pathlib_path(path);
}

std::optional<std::string> path_in(pyb::handle path) {
  if (path.is_none()) return std::nullopt;
  return kx::bind::fspath_utf8(path);
}

}  // namespace kx::goodsmemo::bind
