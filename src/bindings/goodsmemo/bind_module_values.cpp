// The module values: the UI Automation layer is imported by the prelude as
// `uia`; here the switches and settings read from the environment, the
// select page's sizes and the text tables.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/save_as.hpp"
#include "goodsmemo/settings.hpp"

namespace kx::goodsmemo::bind {

namespace {

// A setting that is no number fails the import with float()'s ValueError.
Settings settings_or_value_error() {
  try {
    return settings_from_environment();
  } catch (const std::invalid_argument& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
    throw pyb::error_already_set();
  }
}

}  // namespace

void bind_module_values(pyb::dict ns) {
  const Settings s = settings_or_value_error();
  ns["DEBUG_GOODSMEMO_V2"] = s.debug_miniapp;
  ns["DEBUG_SELECT_DOWNLOAD"] = s.debug_select;
  ns["ZIP_DOWNLOAD_TIMEOUT"] = s.zip_timeout;
  ns["ZIP_STABLE_SECONDS"] = s.zip_stable_seconds;
  ns["SELECT_LONG_PRESS_SECONDS"] = s.long_press_seconds;
  ns["SELECT_MEDIA_MIN_WIDTH"] = kMediaMinWidth;
  ns["SELECT_MEDIA_MIN_HEIGHT"] = kMediaMinHeight;
  ns["SELECT_CHECKMARK_Y_OFFSET"] = kCheckmarkYOffset;
  ns["SELECT_CHECKMARK_Y_TOLERANCE"] = kCheckmarkYTolerance;
  ns["SELECT_CHECKMARK_MAX_W"] = kCheckmarkMaxW;
  ns["SELECT_CHECKMARK_MAX_H"] = kCheckmarkMaxH;

  pyb::set fixed;
  for (const auto& text : unwanted_texts()) fixed.add(pyb::cast(normalize_text(text)));
  ns["_UNWANTED_TEXT_KEYS"] = fixed;
  ns["_DYNAMIC_UNWANTED_TEXT_KEYS"] = pyb::set();

  pyb::dict names;
  for (const auto& [name, path] : default_display_names()) names[pyb::cast(name)] = path;
  ns["_DISPLAY_NAME_TO_PATH"] = names;
}

}  // namespace kx::goodsmemo::bind
