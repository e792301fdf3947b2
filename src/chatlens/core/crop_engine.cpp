/*
 * Keeps one process-wide provider and calls it anew at each request, so reusing an engine between
 * requests is up to the provider.
 */
#include "chatlens/core/crop_engine.hpp"

#include <utility>

namespace kx::chatlens {
namespace {

CropEngineProvider& provider_slot() {
  static CropEngineProvider provider;
  return provider;
}

}  // namespace

void set_crop_engine_provider(CropEngineProvider provider) {
  provider_slot() = std::move(provider);
}

OcrEnginePtr crop_ocr_engine() {
  const auto& provider = provider_slot();
  return provider ? provider() : nullptr;
}

}  // namespace kx::chatlens
