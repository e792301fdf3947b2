/*
 * Accepts a text only when it splits at "/" into exactly two non-empty decimal parts: " 3 / 12 "
 * gives 12, while "3/", "1/2/3" and "a/9" give nullopt.
 */
#include "vendorgallery/counter.hpp"

namespace kx::vendorgallery {

using kx::py::T;

std::optional<long long> parse_vendor_gallery_counter(const kx::py::Text& text) {
  const auto stripped = kx::py::strip(text);
  if (stripped.empty() || !kx::py::contains(stripped, T("/"))) return std::nullopt;
  auto parts = kx::py::split(stripped, T("/"));
  if (parts.size() != 2) return std::nullopt;
  for (auto& part : parts) {
    part = kx::py::strip(part);
    if (part.empty() || !kx::py::isdecimal(part)) return std::nullopt;
  }
  return kx::py::to_int(parts[1]);
}

}  // namespace kx::vendorgallery
