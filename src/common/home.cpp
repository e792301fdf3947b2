#include "common/home.hpp"

#include <cstdlib>

namespace kx {

std::string home_folder() {
  for (const char* name : {"USERPROFILE", "HOME"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return ".";
}

}  // namespace kx
