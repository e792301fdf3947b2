// What the window classes ask of the host package: the client's name for an
// interface text, the clipboard and the debug log. The bindings implement
// it over the host's own helpers.
#pragma once

#include <optional>
#include <stdexcept>

#include "platform/platform.hpp"

namespace kx::uiwindows {

using Text = kx::platform::Text;

class Host {
 public:
  virtual ~Host() = default;
  // The name the client shows for a Chinese interface text in its display
  // language; none when the language table has no such name.
  virtual std::optional<Text> lang(const Text& text) = 0;
  virtual void set_clipboard_text(const Text& text) = 0;
  virtual void debug(const Text& message) = 0;
};

// An ordinary failure of a host service, carrying the host's own text.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A wait that ran out of time where its caller must hear of it.
class WaitTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kx::uiwindows
