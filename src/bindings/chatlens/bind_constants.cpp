#include "bindings/chatlens/bind_setup.hpp"

namespace kx::bind::chatlens {
void bind_constants(pyb::dict) {}
}  // namespace kx::bind::chatlens
