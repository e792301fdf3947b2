// The user's home folder: USERPROFILE when set and not empty, else HOME
// (what the host's "~" expands to on either platform).
#pragma once

#include <string>

namespace kx {

std::string home_folder();

}  // namespace kx
