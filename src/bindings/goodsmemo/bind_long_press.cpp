#include "bindings/goodsmemo/bind_setup.hpp"

namespace kx::goodsmemo::bind {

void bind_long_press(ImplTable&) {}

}  // namespace kx::goodsmemo::bind
