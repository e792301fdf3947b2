// Small helpers over UI Automation controls shared by the window classes:
// searches, presence now, names and the client's translated texts.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/uia.hpp"
#include "uiwindows/host.hpp"

namespace kx::uiwindows {

namespace uia = kx::platform::uia;
using uia::ControlPtr;
using RuntimeId = std::vector<std::int64_t>;

// A search for a descendant of `type`, by name and depth when given.
uia::Search search_for(int type, std::optional<Text> name = std::nullopt, long depth = uia::kAnyDepth);

// A search by type and name under `in` (looked up when used).
ControlPtr find(const ControlPtr& in, int type, const Text& name);

// Whether a control is there now, without waiting.
bool present(const ControlPtr& control);

// A control's name; the empty text when it has none.
Text name_of(const ControlPtr& control);

// The client's name for an interface text; a clear error when the host's
// table has none for the display language.
Text translated(Host& host, std::u32string_view chinese);

// The first child whose class name is empty (the main control of a client
// window); an index error when there is none.
ControlPtr first_unclassed_child(const ControlPtr& window);

}  // namespace kx::uiwindows
