// The binding functions that module.cpp calls, in set-up order. Each
// concern has one bind_<concern>.cpp registering its implementations.
#pragma once

#include "bindings/goodsmemo/context.hpp"

namespace kx::goodsmemo::bind {

// Module values: switches, settings from the environment, text tables.
void bind_module_values(pyb::dict ns);

// The module's functions, concern by concern.
void bind_text_filters(ImplTable& t);
void bind_window_search(ImplTable& t);
void bind_control_waits(ImplTable& t);
void bind_named_click(ImplTable& t);
void bind_clipboard(ImplTable& t);
void bind_save_as(ImplTable& t);
void bind_landing(ImplTable& t);
void bind_select_frame(ImplTable& t);
void bind_confirm(ImplTable& t);
void bind_thumbnails(ImplTable& t);
void bind_photo_rows(ImplTable& t);
void bind_long_press(ImplTable& t);
void bind_snapshot(ImplTable& t);

}  // namespace kx::goodsmemo::bind
