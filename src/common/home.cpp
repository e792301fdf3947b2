#include "common/home.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kx {

std::string home_folder() {
  for (const char* name : {"USERPROFILE", "HOME"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  // Neither set: the account's own home, as "~" expands without HOME.
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr &&
                                                      *account->pw_dir != '\0') {
    return account->pw_dir;
  }
  return ".";
}

}  // namespace kx
