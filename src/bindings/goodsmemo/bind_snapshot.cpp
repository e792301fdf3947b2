#include "bindings/goodsmemo/bind_setup.hpp"

namespace kx::goodsmemo::bind {

void bind_snapshot(ImplTable&) {}

}  // namespace kx::goodsmemo::bind
