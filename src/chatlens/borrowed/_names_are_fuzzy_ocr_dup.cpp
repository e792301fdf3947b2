#include "chatlens/borrowed/_names_are_fuzzy_ocr_dup.hpp"

#include <algorithm>

namespace kx::chatlens {
namespace {

constexpr std::size_t kMinFuzzyLength = 6;
constexpr std::size_t kPrefixMatch = 6;
constexpr std::size_t kLengthSlack = 4;
constexpr std::size_t kPrefixShortfall = 3;
constexpr std::size_t kLongText = 12;
constexpr double kSameCharShare = 0.82;

std::size_t length_gap(const Text& a, const Text& b) { return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size(); }

}  // namespace

bool names_are_fuzzy_ocr_dup(TextView a_in, TextView b_in) {
  const Text a = py::strip(a_in), b = py::strip(b_in);
  if (a.empty() || b.empty()) return false;
  if (a == b || py::contains(a, b) || py::contains(b, a)) return true;
  const std::size_t n = std::min(a.size(), b.size());
  if (n < kMinFuzzyLength) return false;
  std::size_t prefix = 0;
  while (prefix < n && a[prefix] == b[prefix]) ++prefix;
  if (prefix >= kPrefixMatch && length_gap(a, b) <= kLengthSlack) return true;
  if (prefix + kPrefixShortfall >= n) return true;
  const std::size_t m = std::max(a.size(), b.size());
  if (m < kLongText) return false;
  std::size_t same = 0;
  for (std::size_t i = 0; i < n; ++i) same += a[i] == b[i] ? 1 : 0;
  return double(same) / double(m) >= kSameCharShare && length_gap(a, b) <= kLengthSlack;
}

}  // namespace kx::chatlens
