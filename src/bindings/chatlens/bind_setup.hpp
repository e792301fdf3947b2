// The binding functions that module.cpp calls, in set-up order.
#pragma once

#include "bindings/chatlens/impl_table.hpp"

namespace kx::bind::chatlens {

void bind_crop_engine(ImplTable& t, pyb::dict ns);
void bind_attribution(ImplTable& t);
void bind_filecards(ImplTable& t);
void bind_bubbles(ImplTable& t);
void bind_cropocr(ImplTable& t);
void bind_flat_builder(ImplTable& t);

// OCR intake, chat layout and sender names.
void bind_intake(ImplTable& t);
void bind_layout(ImplTable& t);
void bind_layout_support(ImplTable& t);
void bind_senders(ImplTable& t);
void bind_sender_support(ImplTable& t);
void bind_quotes(ImplTable& t);
void bind_merge(ImplTable& t);
void bind_repairs(ImplTable& t);
void bind_media(ImplTable& t);
void bind_drivers(ImplTable& t);
void bind_recovery(ImplTable& t);
void bind_geometry(ImplTable& t);
void bind_lists(ImplTable& t);
void bind_tree(ImplTable& t);
void bind_flat_passes(ImplTable& t);

}  // namespace kx::bind::chatlens

namespace kx::bind::chatlens {
// Module constants, in binding order (built from the C++ constant table).
void bind_constants(pyb::dict ns);
}  // namespace kx::bind::chatlens
