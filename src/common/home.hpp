// The user's home folder: USERPROFILE when set and not empty, else HOME
// (what the host's "~" expands to on either platform), else the account's
// home in the password database; "." only when even that is unknown.
#pragma once

#include <string>

namespace kx {

std::string home_folder();

}  // namespace kx
