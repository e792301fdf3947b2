// What the goodsmemo_max bindings share: the module's namespace and the
// per-call environment of the note downloader's core, filled from the
// module's settings, its debug print and its display-name table.
#pragma once

#include <optional>
#include <string>

#include "bindings/common/impl_table.hpp"
#include "bindings/common/pybind.hpp"
#include "bindings/common/window_handle.hpp"
#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo_max::bind {

using kx::bind::ImplTable;
using kx::goodsmemo::Env;
using kx::goodsmemo::Text;
// Window handles from callers: an int, or None for no window (0).
using Hwnd = kx::bind::WindowHandle;

void remember_namespace(pyb::dict ns);
// The environment of one call, with the "[GoodsMemoMax] " tag.
Env module_env();

inline pyb::object handle_or_none(kx::platform::Hwnd h) { return h != 0 ? pyb::object(pyb::int_(h)) : pyb::none(); }
pyb::object path_out(const std::string& path);  // pathlib.Path, None for ""
std::optional<std::string> path_in(pyb::handle path);
pyb::list controls_out(const std::vector<kx::platform::uia::ControlPtr>& controls);

// The module functions, concern by concern.
void bind_window(ImplTable& t);
void bind_controls(ImplTable& t);
void bind_save_as(ImplTable& t);
void bind_flow_services(ImplTable& t);
void bind_detail(ImplTable& t);
void bind_download(ImplTable& t);
void bind_archive_wait(ImplTable& t);
void bind_pipeline(ImplTable& t);

}  // namespace kx::goodsmemo_max::bind
