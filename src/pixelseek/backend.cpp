/*
 * Turns a preferred back end name into the order of attempts, and prepares the regions and failure
 * message that go with a capture. Names are matched exactly, so callers must trim and lower-case
 * them beforehand.
 */
#include "pixelseek/backend.hpp"

#include <algorithm>

#include "pixelseek/messages.hpp"

namespace kx::pixelseek {

std::string_view backend_name(Backend b) {
  switch (b) {
    case Backend::Dxcam:
      return "dxcam";
    case Backend::Mss:
      return "mss";
    case Backend::Pil:
      return "pil";
  }
  return "pil";
}

std::optional<Backend> backend_from_name(std::string_view name) {
  // Searching through backend_name keeps the spellings in one place; a back end absent from
  // kDefaultOrder could not be found by name.
  for (Backend b : kDefaultOrder) {
    if (backend_name(b) == name) return b;
  }
  return std::nullopt;
}

std::array<Backend, 3> backend_order(std::string_view normalised) {
  const auto preferred = backend_from_name(normalised);
  if (!preferred) return kDefaultOrder;
  // Slot 0 is final and the others are overwritten below: "mss" gives Mss, Dxcam, Pil.
  std::array<Backend, 3> order{*preferred, *preferred, *preferred};
  std::size_t next = 1;
  for (Backend b : kDefaultOrder) {
    if (b != *preferred) order[next++] = b;
  }
  return order;
}

std::optional<std::string> preference_or_none(std::string_view normalised) {
  if (normalised.empty() || normalised == "auto") return std::nullopt;
  return std::string(normalised);
}

Region widen_to_one_pixel(Region r) {
  r.w = std::max(1LL, r.w);
  r.h = std::max(1LL, r.h);
  return r;
}

std::string all_failed_message(const std::vector<std::string>& errors) {
  std::string out(msg::kAllBackendsFailed);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i) out += msg::kErrorSeparator;
    out += errors[i];
  }
  return out;
}

}  // namespace kx::pixelseek
