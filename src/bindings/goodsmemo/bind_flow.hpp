// The binding functions of the download flow and the batch picker, which
// module.cpp calls after the window and select-page services.
#pragma once

#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/services.hpp"

namespace kx::goodsmemo::bind {

// The batch picker's settings from the environment.
void bind_flow_settings(pyb::dict ns);

void bind_archive(ImplTable& t);
void bind_note_page(ImplTable& t);
void bind_select_picker(ImplTable& t);
void bind_note_flow(ImplTable& t);

// The page-furniture filter over the module's text tables.
PageFilters module_page_filters();

}  // namespace kx::goodsmemo::bind
