// The key under which a chat's baseline is remembered.
#pragma once

#include <optional>

#include "common/pysem/text.hpp"

namespace kx::newmsgpatch {

// The chat key of a resolved chat name: "__unknown__" for a false name,
// otherwise the name stripped of white space at both ends and cut to its
// first 160 characters (a name of white space only gives the empty key).
// `name` is the name's text, or no value when the name is false.
kx::py::Text chat_key_of(const std::optional<kx::py::Text>& name);

// The key of a chat whose name could not be read.
kx::py::Text unknown_chat_key();

}  // namespace kx::newmsgpatch
