// The debug printers, name normalisation and the page-furniture filter.
#include "bindings/goodsmemo/bind_setup.hpp"

namespace kx::goodsmemo::bind {

namespace {

// _normalize_text gives "" for anything that is not a text.
Text loose_text(pyb::handle text) {
  // A number or None is answered with empty text here instead of a type error, because the
  // parameter is taken as a plain handle.
  if (!pyb::isinstance<pyb::str>(text)) return Text();
  return text.cast<Text>();
}

}  // namespace

void bind_text_filters(ImplTable& t) {
  t.def("_dprint", [](const std::string& message) { module_env().log.debug(message); });
  t.def("_sprint", [](const std::string& message) { module_env().log.select(message); });
  t.def("_normalize_text", [](pyb::handle text) { return normalize_text(loose_text(text)); });
  // None is judged as empty text. Both key sets are copied out of the module on each call, so keys
  // added from Python count at the next call.
  t.def("_is_unwanted_text", [](std::optional<Text> text) {
    const UnwantedVerdict v =
        is_unwanted_text(text.value_or(Text()), module_key_set("_UNWANTED_TEXT_KEYS"),
                         module_key_set("_DYNAMIC_UNWANTED_TEXT_KEYS"));
    // The verdict only reports a learnt key. It has to be added to the module's own set here,
    // since the sets passed above are copies and later calls read the module again.
    if (v.learnt) module_namespace()["_DYNAMIC_UNWANTED_TEXT_KEYS"].attr("add")(pyb::cast(*v.learnt));
    return v.unwanted;
  });
  // Clears the set in place, so other references to the same set see it emptied too.
  t.def("_reset_learnt_author_names", []() { module_namespace()["_DYNAMIC_UNWANTED_TEXT_KEYS"].attr("clear")(); });
}

}  // namespace kx::goodsmemo::bind
