// The module's native operations, registered on a private module that the
// set-up code's thin functions call; and what the binding files share.
#pragma once

#include "bindings/common/pybind.hpp"

namespace kx::newmsgpatch::bind {

void bind_delivery(pyb::module_& native);
void bind_callbacks(pyb::module_& native);
void bind_patches(pyb::module_& native);
void bind_listener(pyb::module_& native);
void bind_stdio(pyb::module_& native);

// Installs the chat box's replacements once (a chat box with the marker is
// left alone).
void patch_chatbox(const pyb::object& chat);
// Makes standard output safe for pipes, once per process.
void ensure_stdio_pipe_safe();

}  // namespace kx::newmsgpatch::bind
