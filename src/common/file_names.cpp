#include "common/file_names.hpp"

#include <array>
#include <string_view>

namespace kx::files {

namespace {

using kx::py::Text;
using kx::py::TextView;

constexpr TextView kTrailingDropped = U". ";
constexpr std::array<TextView, 6> kDevices = {U"CON", U"PRN", U"AUX", U"NUL", U"CONIN$", U"CONOUT$"};
constexpr std::array<TextView, 2> kNumberedDevices = {U"COM", U"LPT"};
constexpr TextView kDeviceDigits = U"123456789\u00B9\u00B2\u00B3";

char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

Text ascii_upper(TextView s) {
  Text out(s);
  for (char32_t& c : out) c = ascii_upper(c);
  return out;
}

TextView without_trailing(TextView s, TextView dropped) {
  const std::size_t end = s.find_last_not_of(dropped);
  return end == TextView::npos ? TextView() : s.substr(0, end + 1);
}

bool is_device(TextView upper) {
  for (TextView device : kDevices) {
    if (upper == device) return true;
  }
  if (upper.size() != 4) return false;
  for (TextView prefix : kNumberedDevices) {
    if (upper.substr(0, 3) == prefix && kDeviceDigits.find(upper[3]) != TextView::npos) return true;
  }
  return false;
}

// Position of the dot that starts the suffix, or npos.
std::size_t suffix_dot(TextView core, bool reserved) {
  if (reserved) return core.find(U'.');
  const std::size_t dot = core.rfind(U'.');
  if (dot == TextView::npos || core.find_first_not_of(U'.') > dot) return TextView::npos;  // leading dots only
  return dot;
}

}  // namespace

bool is_reserved_device_name(TextView name) {
  const TextView device = without_trailing(name.substr(0, name.find(U'.')), U" ");
  return is_device(ascii_upper(device));
}

Text bare_file_name(TextView name) {
  const std::size_t cut = name.find_last_of(U"/\\:");
  const TextView last = cut == TextView::npos ? name : name.substr(cut + 1);
  return Text(without_trailing(last, kTrailingDropped));
}

NameParts numbering_parts(TextView name) {
  const TextView core = without_trailing(name, kTrailingDropped);
  const TextView tail = name.substr(core.size());
  const std::size_t dot = suffix_dot(core, is_reserved_device_name(name));
  if (dot == TextView::npos) return {Text(core), Text(tail)};
  return {Text(core.substr(0, dot)), Text(core.substr(dot)) + Text(tail)};
}

}  // namespace kx::files
