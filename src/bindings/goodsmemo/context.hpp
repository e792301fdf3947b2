// What the goodsmemo bindings share: the module's namespace (remembered at
// set-up), the per-call environment built from the module values, and the
// conversions of controls and paths at the boundary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bindings/common/casters.hpp"
#include "bindings/common/impl_table.hpp"
#include "bindings/common/pybind.hpp"
#include "bindings/common/window_handle.hpp"
#include "goodsmemo/env.hpp"
#include "goodsmemo/text_filters.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo::bind {

using kx::bind::ImplTable;
using ControlPtr = kx::platform::uia::ControlPtr;
using Controls = std::vector<ControlPtr>;
// Window handles from callers: an int, or None for no window (0).
using Hwnd = kx::bind::WindowHandle;

void remember_namespace(pyb::dict ns);
pyb::dict module_namespace();

// The environment of one call: printers that read their switch at every
// line and write to the host's sys.stdout, the settings as the module holds
// them now, and the display-name table.
Env module_env();

// A set of text keys held in the module (str items only).
KeySet module_key_set(const char* name);

// Controls across the boundary. A list of controls is a parameter of type
// ControlList (text there is refused naming the parameter); a None list
// stays None (nullopt). A control of None is a missing control (see
// control_from_python); with optional_control_in it is null, for the steps
// where None has an answer.
using ControlList = kx::bind::ItemSequence;
using OptionalControlList = std::optional<ControlList>;
ControlPtr control_in(pyb::handle control);
ControlPtr optional_control_in(pyb::handle control);
Controls controls_in(const ControlList& controls);
std::optional<Controls> optional_controls_in(const OptionalControlList& controls);
pyb::list controls_out(const Controls& controls);

// A window handle, or None for 0.
inline pyb::object handle_or_none(std::int64_t h) { return h != 0 ? pyb::object(pyb::int_(h)) : pyb::none(); }

// A path string as a pathlib.Path; an empty string (or none) gives None.
pyb::object path_out(const std::string& path);
inline pyb::object optional_path_out(const std::optional<std::string>& path) {
  return path ? path_out(*path) : pyb::none();
}
// A path-like (or None) as a string; None gives nullopt. A path must be text
// (bytes are refused); a lone surrogate in it becomes U+FFFD.
std::optional<std::string> path_in(pyb::handle path);

}  // namespace kx::goodsmemo::bind
