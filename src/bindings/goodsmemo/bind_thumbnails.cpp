#include "bindings/goodsmemo/bind_setup.hpp"

namespace kx::goodsmemo::bind {

void bind_thumbnails(ImplTable&) {}

}  // namespace kx::goodsmemo::bind
