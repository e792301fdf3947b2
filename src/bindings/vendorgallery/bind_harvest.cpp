// The harvest of one album post and its result record.
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/harvest.hpp"

namespace kx::vendorgallery::bind {

namespace {

pyb::dict result_record(const Harvest& harvest) {
  pyb::object path_type = pyb::module_::import("pathlib").attr("Path");
  pyb::list texts, images, content;
  if (!harvest.text.empty()) {
    texts.append(pyb::cast(harvest.text));
    content.append(pyb::cast(harvest.text));
  }
  for (const auto& file : harvest.files) {
    pyb::object path = path_type(file.string());
    images.append(path);
    content.append(path);
  }
  pyb::dict record;
  record["texts"] = texts;
  record["images"] = images;
  record["content"] = content;
  return record;
}

}  // namespace

void bind_harvest(pyb::module_& m) {
  m.def("process", [] {
    HarvestHooks hooks;
    hooks.wait_for_content_load = [](kx::platform::Hwnd hwnd, double timeout) {
      return pyb::bool_(module_attr("_wait_for_content_load")(hwnd, pyb::arg("timeout") = timeout)).cast<bool>();
    };
    return result_record(process_vendorgallery_miniapp(hooks));
  });
}

}  // namespace kx::vendorgallery::bind
