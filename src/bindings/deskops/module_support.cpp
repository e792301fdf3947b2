/*
 * Hands a core's debug lines to a Python module's `_dprint`, builds the mini-program result record
 * and carries paths across the boundary. Paths leave as pathlib objects through path_object or as
 * str through path_or_none, and enter through path_of.
 */
#include "bindings/deskops/module_support.hpp"
#include "bindings/common/gil.hpp"

#include "bindings/common/python_values.hpp"

namespace kx::bind::deskops {

void route_debug_log(kx::deskops::DebugLog& log, const std::string& module_name) {
  log.set_sink([module_name](const kx::deskops::Text& line) {
    // Held before the first Python call, whatever thread logs the line, and declared outside the
    // try so that a caught error drops its Python references while the lock is still held.
    kx::bind::GilAcquire gil;
    try {
      pyb::object modules = pyb::module_::import("sys").attr("modules");
      // Looked up again for each line, so a replaced module or `_dprint` takes effect at once.
      pyb::object module = modules.attr("get")(module_name);
      if (module.is_none()) return;
      module.attr("_dprint")(line);
    } catch (pyb::error_already_set&) {
      // a failing print is ignored
    }
  });
}

pyb::dict miniapp_result(const std::vector<kx::deskops::Text>& texts, const std::vector<std::filesystem::path>& files) {
  pyb::list text_list, images, content;
  for (const auto& text : texts) {
    text_list.append(pyb::cast(text));
    content.append(pyb::cast(text));
  }
  for (const auto& file : files) {
    pyb::object path = path_object(file.string());
    images.append(path);
    content.append(path);
  }
  pyb::dict record;
  record["texts"] = text_list;
  record["images"] = images;
  record["content"] = content;
  return record;
}

pyb::object path_object(const std::string& path) { return kx::bind::pathlib_path(path); }

pyb::object path_or_none(const std::optional<std::filesystem::path>& path) {
  if (!path) return pyb::none();
  return kx::bind::str_of_utf8(path->string());
}

std::filesystem::path path_of(pyb::handle text) { return std::filesystem::path(kx::bind::fspath_utf8(text)); }

}  // namespace kx::bind::deskops
