#include "bindings/goodsmemo/bind_setup.hpp"

namespace kx::goodsmemo::bind {

void bind_photo_rows(ImplTable&) {}

}  // namespace kx::goodsmemo::bind
