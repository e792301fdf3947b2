// The module's shared crop OCR engine, as `_get_crop_ocr_engine` answers it.
// The binding installs the provider at set-up; the analyser asks for the
// engine only when a rule needs to read a crop.
#pragma once

#include <functional>

#include "chatlens/core/ocr_engine.hpp"

namespace kx::chatlens {

using CropEngineProvider = std::function<OcrEnginePtr()>;

void set_crop_engine_provider(CropEngineProvider provider);
// The shared engine, or nullptr when none can be had.
OcrEnginePtr crop_ocr_engine();

}  // namespace kx::chatlens
