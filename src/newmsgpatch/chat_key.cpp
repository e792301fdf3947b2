/*
 * Normalises optional chat names into bounded baseline keys.
 */
#include "newmsgpatch/chat_key.hpp"

#include "newmsgpatch/constants.hpp"

namespace kx::newmsgpatch {

namespace kp = kx::py;

kp::Text unknown_chat_key() { return kp::T(kUnknownChat); }

kp::Text chat_key_of(const std::optional<kp::Text>& name) {
  const kp::Text named = name ? *name : unknown_chat_key();
  // Stripping before the cut keeps leading blanks from using up the 160 characters.
  return kp::slice_to(kp::strip(named), kChatKeyLength);
}

}  // namespace kx::newmsgpatch
