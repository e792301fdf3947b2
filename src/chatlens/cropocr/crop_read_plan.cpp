/*
 * Turns an environment variable into a read plan by exact match; an unset one becomes empty text,
 * since string_view cannot take null.
 */
#include "chatlens/cropocr/crop_read_plan.hpp"

#include <cstdlib>
#include <string_view>

namespace kx::chatlens {

CropReadPlan crop_read_plan_from_environment() {
  const char* value = std::getenv(kCropReadsVariable);
  const std::string_view plan = value ? value : "";
  if (plan == "one-by-one") return {false, true};
  if (plan == "every") return {false, false};
  return {};
}

}  // namespace kx::chatlens
