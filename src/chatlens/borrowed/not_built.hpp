// Placeholders for functions another subsystem builds: they fail loudly,
// never silently, until the owner's implementation replaces them.
#pragma once

#include <stdexcept>
#include <string>

namespace kx::chatlens {

[[noreturn]] inline void not_built_yet(const char* python_name) {
  throw std::logic_error(std::string("kestrix.chatlens.") + python_name + " is not built yet");
}

}  // namespace kx::chatlens
