/*
 * Builds control searches and answers small questions about controls for the window classes.
 * Searches stay unresolved until first used, whereas first_unclassed_child reads the children at
 * once.
 */
#include "uiwindows/controls.hpp"

#include <stdexcept>
#include <string>

#include "common/pysem/text.hpp"

namespace kx::uiwindows {

uia::Search search_for(int type, std::optional<Text> name, long depth) {
  uia::Search s;
  s.control_type = type;
  s.name = std::move(name);
  s.search_depth = depth;
  return s;
}

ControlPtr find(const ControlPtr& in, int type, const Text& name) { return in->Find(search_for(type, name)); }

// A null control counts as absent, so results of navigation calls can be passed unchecked.
bool present(const ControlPtr& control) { return control && control->Exists(0); }

Text name_of(const ControlPtr& control) { return control->Name().value_or(Text{}); }

Text translated(Host& host, std::u32string_view chinese) {
  const Text key(chinese);
  // std::invalid_argument is a logic_error, so a handler for std::runtime_error lets a missing
  // translation through.
  if (auto name = host.lang(key)) return *name;
  throw std::invalid_argument("the client's language has no name for '" + kx::py::to_utf8(key) + "'");
}

ControlPtr first_unclassed_child(const ControlPtr& window) {
  for (const ControlPtr& child : window->GetChildren()) {
    if (child->ClassName().empty()) return child;
  }
  throw std::out_of_range("the window has no child control without a class name");
}

}  // namespace kx::uiwindows
