// The harvest of one album post and its result record.
#include "bindings/deskops/module_support.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/harvest.hpp"

namespace kx::vendorgallery::bind {


void bind_harvest(pyb::module_& m) {
  kx::bind::def_checked(m, "process", [] {
    HarvestHooks hooks;
    // The Python function is looked up when the hook runs, not when it is set. Wrapping in bool_
    // accepts any object by its truth value, so None counts as false.
    hooks.wait_for_content_load = [](kx::platform::Hwnd hwnd, double timeout) {
      return pyb::bool_(module_attr("_wait_for_content_load")(hwnd, pyb::arg("timeout") = timeout)).cast<bool>();
    };
    const Harvest harvest = process_vendorgallery_miniapp(hooks);
    std::vector<kx::deskops::Text> texts;
    // Empty text is left out, so the result gets an empty list rather than one blank entry.
    if (!harvest.text.empty()) texts.push_back(harvest.text);
    return kx::bind::deskops::miniapp_result(texts, harvest.files);
  });
}

}  // namespace kx::vendorgallery::bind
